// The common-scale redraw of frozen curves: which curves, colours, marks and
// pointer-table entries, on a recording chart.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "chart/recording.h"
#include "chart/surface.h"
#include "evaluation/evaluation.h"
#include "core/failure.h"
#include "support/evaluationaccess.h"

namespace harvel::evaluation {
namespace {

using chart::Primitive;
using chart::PrimitiveKind;

const chart::Colour kLactate1 = chart::paletteColour(9);    // Text44
const chart::Colour kPulse1 = chart::paletteColour(12);     // Text45
const chart::Colour kLactateN = chart::paletteColour(15);   // Text43
const chart::Colour kPulseN = chart::paletteColour(14);     // Text46

struct Curve {
    std::vector<float> x, la;
    std::vector<std::int16_t> hr;
    std::int16_t steps;
    float laSlope = 0.5f, laIntercept = -2, hrSlope = 20, hrIntercept = 60;
};

bool isDash(const Primitive& p) {
    return p.kind == PrimitiveKind::Line && p.y1 == p.y2 && std::fabs(p.x2 - p.x1 - 0.01) < 1e-5;
}

std::vector<Primitive> dashesIn(const std::vector<Primitive>& drawn, chart::Colour c) {
    std::vector<Primitive> out;
    for (const Primitive& p : drawn)
        if (isDash(p) && p.colour == c) out.push_back(p);
    return out;
}

class CommonScaleTest : public ::testing::Test {
protected:
    void SetUp() override {
        inner.scale().xDivisor = 1;
        inner.scale().laScale = 1;
        inner.scale().hrScale = 0.1f;
        inner.scale().hrAxisBase = 120;
        lakta.setScale(3, 13, 16, -3);
        in.steps[0].lactate = "1.2";
    }
    void store(int j, const Curve& c) {
        FrozenStore& f = inner.frozen();
        for (std::size_t k = 0; k < c.x.size(); ++k) {
            f.curves[j].stepX[k] = c.x[k];
            f.curves[j].stepLactate[k] = c.la[k];
            f.curves[j].stepHeartRate[k] = c.hr[k];
        }
        f.curves[j].stepCount = c.steps;
        f.fits[j].firstX = c.x.front();
        f.fits[j].lastX = c.x.back();
        f.fits[j].laSlope = c.laSlope;
        f.fits[j].laIntercept = c.laIntercept;
        f.fits[j].hrSlope = c.hrSlope;
        f.fits[j].hrIntercept = c.hrIntercept;
        inner.frozenCount() = static_cast<std::int16_t>(std::max<int>(ev.frozenCount(), j));
    }
    void twoCurves() {
        store(1, {{5.37f, 6, 7}, {1.25f, 2, 4}, {150, 170, 190}, 3});
        store(2, {{6, 7, 8, 9}, {1, 2, 3, 5}, {160, 180, 200, 220}, 4, 0.6f, -3, 18, 55});
    }
    void plot() { ev.replotOnCommonScale(in, lakta); }
    std::vector<Primitive> circles() const { return backend.of(PrimitiveKind::Circle); }

    chart::RecordingBackend backend;
    chart::Surface lakta{backend};
    Evaluation ev;
    EvaluationTestAccess inner{ev};
    CalcInputs in;
};

TEST_F(CommonScaleTest, EveryCurveInItsColoursWithCurveOnesMarks) {
    twoCurves();
    plot();
    const std::vector<Primitive> drawn = backend.log();
    const std::vector<Primitive> marks = circles();
    ASSERT_EQ(marks.size(), 14u);
    // Per curve: lactate marks, then heart-rate marks, all outlined in
    // curve 1's colours and filled from the printer panel.
    const std::size_t firstOfKind[] = {0, 3, 6, 10};
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const bool lactate = (i < 3) || (i >= 6 && i < 10);
        EXPECT_EQ(marks[i].colour, lactate ? kLactate1 : kPulse1) << i;
        EXPECT_EQ(marks[i].fill.colour, lactate ? 4u : 1u) << i;
        EXPECT_EQ(marks[i].fill.style, 0) << i;
        EXPECT_FLOAT_EQ(marks[i].radius, 0.07f);
    }
    EXPECT_FLOAT_EQ(marks[firstOfKind[0]].x1, 5.37f);
    EXPECT_FLOAT_EQ(marks[firstOfKind[0]].y1, 1.25f);
    EXPECT_FLOAT_EQ(marks[firstOfKind[1]].y1, 3.0f);  // (150 - 120) · 0.1
    EXPECT_FLOAT_EQ(marks[firstOfKind[3]].y1, 4.0f);

    // Curve 1's lines in the curve-1 colours, curve 2's in those of curves 2..6.
    for (chart::Colour c : {kPulse1, kLactate1, kPulseN, kLactateN}) EXPECT_GT(dashesIn(drawn, c).size(), 150u);
    const std::vector<Primitive> hr2 = dashesIn(drawn, kPulseN);
    EXPECT_FLOAT_EQ(hr2.front().x1, 6);
    EXPECT_NEAR(hr2.front().y1, (18 * 6 + 55 - 120) * 0.1, 1e-5);
    for (const Primitive& p : hr2) EXPECT_EQ(p.pen.width, 2);
    // Draw order: curve 1's marks, its heart-rate line, its lactate curve, then curve 2.
    std::vector<chart::Colour> order;
    for (const Primitive& p : drawn) {
        const chart::Colour c = p.kind == PrimitiveKind::Circle ? 0xFFFFFFFF : p.colour;
        if (order.empty() || order.back() != c) order.push_back(c);
    }
    EXPECT_EQ(order, (std::vector<chart::Colour>{0xFFFFFFFF, kPulse1, kLactate1, 0xFFFFFFFF, kPulseN, kLactateN}));

    // Left behind: the last curve's step count, its last lactate dash, the loop end.
    EXPECT_EQ(ev.testStepCount(), 4);
    EXPECT_EQ(ev.curveIdx(), 3);
    EXPECT_FLOAT_EQ(ev.probeLactate(), dashesIn(drawn, kLactateN).back().y1);
    EXPECT_EQ(lakta.fillColour(), 1u);
    EXPECT_EQ(lakta.drawWidth(), 2);
}

TEST_F(CommonScaleTest, LactateMarksOfTheFirstThreeStepsGoIntoThePointTable) {
    twoCurves();
    inner.frozenPoints().at(1, 1, 0, 1) = 77;  // heart-rate marks are not the replot's
    plot();
    // Chart x 5.37 rounded down, lactate 1.25 at scale 1 to the even 12.
    EXPECT_EQ(ev.frozenPoints().at(1, 1, 0, 2), 53);
    EXPECT_EQ(ev.frozenPoints().at(2, 1, 0, 2), 12);
    EXPECT_EQ(ev.frozenPoints().at(1, 3, 0, 2), 70);
    EXPECT_EQ(ev.frozenPoints().at(2, 3, 0, 2), 40);
    EXPECT_EQ(ev.frozenPoints().at(1, 2, 1, 2), 70);  // curve 2 in row 1
    EXPECT_EQ(ev.frozenPoints().at(2, 3, 1, 2), 30);
    EXPECT_EQ(ev.frozenPoints().at(1, 1, 0, 1), 77);
}

TEST_F(CommonScaleTest, HeartRateOnlyTestsDrawNoLactate) {
    // A heart-rate-only current test of six steps over a frozen lactate test.
    store(1, {{5, 6, 7}, {1, 2, 4}, {150, 170, 190}, 3});
    store(2, {{5, 6, 7, 8, 9, 10}, {0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f}, {140, 150, 160, 170, 180, 190}, 6});
    in.steps[0].lactate = "0.1";
    plot();
    const std::vector<Primitive> marks = circles();
    ASSERT_EQ(marks.size(), 3u + 3u + 6u);  // the 3-step curve keeps its own lactate marks
    EXPECT_EQ(marks[0].colour, kLactate1);
    for (std::size_t i = 3; i < marks.size(); ++i) EXPECT_EQ(marks[i].colour, kPulse1);
    EXPECT_TRUE(dashesIn(backend.log(), kLactate1).empty());
    EXPECT_TRUE(dashesIn(backend.log(), kLactateN).empty());
    EXPECT_FALSE(dashesIn(backend.log(), kPulseN).empty());
    // Its lactate entries are written with the 0.1 values.
    EXPECT_EQ(ev.frozenPoints().at(2, 1, 1, 2), 1);

    // A frozen heart-rate-only curve of three steps under a lactate test: no
    // marks of its own lactate, but its stored lactate curve is drawn.
    Evaluation fresh;
    EvaluationTestAccess{fresh}.scale() = ev.scale();
    ev = fresh;
    backend.forget();
    store(1, {{5, 6, 7}, {0.1f, 0.1f, 0.1f}, {150, 170, 190}, 3});
    in.steps[0].lactate = "2";
    plot();
    EXPECT_EQ(circles().size(), 3u);
    EXPECT_FALSE(dashesIn(backend.log(), kLactate1).empty());
}

TEST_F(CommonScaleTest, StoredValuesOutsideTheRulesDrawWhatTheyCan) {
    // A step count outside 3..6: lines but no marks and no table entries.
    store(1, {{5, 6, 7}, {1, 2, 4}, {150, 170, 190}, 2});
    // Fast to slow: marks but no lines.
    store(2, {{9, 8, 7}, {4, 2, 1}, {190, 170, 150}, 3});
    inner.frozenPoints().at(1, 1, 0, 2) = 5;
    plot();
    const std::vector<Primitive> drawn = backend.log();
    EXPECT_EQ(circles().size(), 6u);
    EXPECT_FALSE(dashesIn(drawn, kPulse1).empty());
    EXPECT_TRUE(dashesIn(drawn, kPulseN).empty());
    EXPECT_TRUE(dashesIn(drawn, kLactateN).empty());
    EXPECT_EQ(ev.frozenPoints().at(1, 1, 0, 2), 5);
    EXPECT_EQ(ev.frozenPoints().at(1, 1, 1, 2), 90);

    // No curves: nothing drawn, the loop index ends at 1.
    backend.forget();
    inner.frozenCount() = 0;
    plot();
    EXPECT_TRUE(backend.log().empty());
    EXPECT_EQ(ev.curveIdx(), 1);

    // Far-flung x values cannot make the dash loop run without end.
    backend.forget();
    Curve wide{{5, 6, 7}, {1, 2, 4}, {150, 170, 190}, 3};
    store(1, wide);
    inner.frozenCount() = 1;
    inner.frozen().fits[1].firstX = -3e38f;
    inner.frozen().fits[1].lastX = 3e38f;
    in.steps[0].lactate = "0.1";
    plot();
    EXPECT_LE(dashesIn(backend.log(), kPulse1).size(), 3000u);
}

TEST_F(CommonScaleTest, AFailingStatementEndsTheReplot) {
    twoCurves();
    in.style.curvePenWidth = "wide";  // the first line width cannot be read
    EXPECT_THROW(plot(), StepFailure);
    EXPECT_EQ(circles().size(), 6u);  // curve 1's marks stay
    EXPECT_EQ(backend.count(PrimitiveKind::Line), 0u);
    EXPECT_EQ(ev.curveIdx(), 1);

    backend.forget();
    in.style = StyleValues{};
    in.style.lactateColour = "16";  // no palette colour
    EXPECT_THROW(plot(), StepFailure);
    EXPECT_TRUE(backend.log().empty());
}

// Through the calculation run: the frozen curves on the common axes.
TEST(CommonScaleRun, TwoFrozenTestsShareTheWiderLactateAxis) {
    chart::RecordingBackend backend;
    chart::Surface lakta(backend);
    Evaluation ev;
    ev.setUnitMapping(false);
    ev.freezeChanged(lakta);
    auto test = [](std::vector<std::string> x, std::vector<std::string> la, std::vector<std::string> hr) {
        CalcInputs in;
        in.discipline = "Galopp";
        in.freezeValue = 1;
        for (std::size_t i = 0; i < x.size(); ++i) {
            in.speedsInMs[i] = x[i];
            in.steps[i].lactate = la[i];
            in.steps[i].heartRate = hr[i];
        }
        return in;
    };
    // A test whose last lactate needs the 24 top, then one that fits 0..6.
    ev.calculate(test({"6.66", "7.4", "8.33", "9.52", "11.11", "12.5"}, {"0.9", "1.2", "1.8", "3", "6.5", "13"},
                    {"130", "150", "170", "190", "210", "225"}),
               lakta);
    ev.calculate(test({"6.66", "7.5", "8.33"}, {"1.1", "2", "4.4"}, {"160", "180", "200"}), lakta);
    const std::vector<Primitive> shown = backend.sinceClear();
    EXPECT_EQ(ev.scale().chartLaTop, 24);
    EXPECT_EQ(ev.scale().laScale, 0.5f);
    EXPECT_EQ(ev.scale().chartHrTop, 240);
    const chart::Primitive* top = nullptr;
    for (const Primitive& p : shown)
        if (p.kind == PrimitiveKind::Text && p.text == " 24") top = &p;
    ASSERT_NE(top, nullptr);
    EXPECT_FLOAT_EQ(top->x1, 15.2f);
    // The first test in curve-1 colours, the current one in those of curves 2..6.
    const std::vector<Primitive> current = dashesIn(shown, kLactateN);
    ASSERT_FALSE(current.empty());
    EXPECT_FALSE(dashesIn(shown, kLactate1).empty());
    EXPECT_FALSE(dashesIn(shown, kPulse1).empty());
    EXPECT_FALSE(dashesIn(shown, kPulseN).empty());
    // The current test's last dash lies at its lactate 4.4 on the 24 scale.
    EXPECT_NEAR(current.back().y1, 4.4 * 0.5, 0.2);
    EXPECT_EQ(ev.testStepCount(), 3);
    EXPECT_EQ(ev.frozenPoints().at(1, 1, 1, 2), 66);
    EXPECT_EQ(ev.frozenPoints().at(2, 3, 1, 2), 22);  // 4.4 · 10 · 0.5
}

}  // namespace
}  // namespace harvel::evaluation
