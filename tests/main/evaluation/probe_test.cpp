// The probe's arithmetic, the read-out texts and the threshold guide lines.
#include <cmath>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "chart/recording.h"
#include "chart/surface.h"
#include "evaluation/evaluation.h"
#include "evaluation/probe.h"
#include "support/evaluationaccess.h"

namespace harvel::evaluation {
namespace {

using chart::Primitive;
using chart::PrimitiveKind;

// HR = 20·v + 80 and La = exp(0.5·v − 2): every coefficient exact in single
// precision.
ProbeCurves exampleCurves() {
    ProbeCurves c;
    c.fitHrSlope = 20;
    c.fitHrIntercept = 80;
    c.hrSlope = 20;
    c.hrIntercept = 80;
    c.laSlope = 0.5f;
    c.laIntercept = -2;
    c.laValid = c.hrValid = true;
    return c;
}

using Text = std::optional<std::string>;

TEST(Probe, SliderHeartRateSettlesOnTheLine) {
    const ProbeCurves c = exampleCurves();
    EXPECT_EQ(speedAtSliderHeartRate(c, 150), Text("3.5"));
    EXPECT_EQ(heartRateAtSpeed(c, 3.5), Text("150"));
    EXPECT_EQ(speedAtTypedHeartRate(c, 150), Text("3.5"));  // the chain stops here
}

TEST(Probe, SliderLactateComesBackAsTheSpeedOfTheRoundedHeartRate) {
    const ProbeCurves c = exampleCurves();
    EXPECT_EQ(speedAtSliderLactate(c, 4), Text("6.77"));
    EXPECT_EQ(heartRateAtSpeed(c, 6.77), Text("215"));
    EXPECT_EQ(speedAtTypedHeartRate(c, 215), Text("6.75"));
    EXPECT_EQ(heartRateAtSpeed(c, 6.75), Text("215"));
    EXPECT_EQ(lactateAtSpeed(c, 6.75), Text("3.96"));
}

TEST(Probe, ReadOutsOfASpeed) {
    struct Case {
        double v;
        const char* pace;
        Text kmh, per200, perMin;
    };
    const Case cases[] = {
        {3.5, " 4' 45.7", "12.6", "57.14", "210"},
        {6.75, " 2' 28.1", "24.3", "29.63", "405"},
        {5, " 3' 20", "18", "40", "300"},
        {5.5, " 3' 1.8", "19.8", "36.36", "330"},
        {6.25, " 2' 39.9", "22.5", "32", "375"},  // 2:40 exactly, cut just below
        {0, " 0' 0", "0", std::nullopt, "0"},       // an empty box reads 0
        {0.5, " 33' 20", "1.8", std::nullopt, "30"},  // 400 s per 200 m overflows
        {100, " 0' 10", std::nullopt, "2", "6000"},   // 36000 centi-km/h overflows
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(paceText(c.v), c.pace);
        EXPECT_EQ(kmPerHourText(c.v), c.kmh);
        EXPECT_EQ(secondsPer200mText(c.v), c.per200);
        EXPECT_EQ(metresPerMinuteText(c.v), c.perMin);
    }
    EXPECT_EQ(metresPerMinuteText(1e308), std::nullopt);
}

// The pace's seconds stand as their number, without a leading zero, cut to
// a tenth: 1:59.90 stays in its minute.
TEST(Probe, PaceSecondsAtTheirBoundaries) {
    const std::pair<double, const char*> cases[] = {
        {8.33, " 2' 0"},     // 2:00.05
        {7.75, " 2' 9"},     // 2:09.03
        {7.69, " 2' 10"},    // 2:10.04
        {7.63, " 2' 11"},    // 2:11.06
        {8.40, " 1' 59"},    // 1:59.05
        {8.34, " 1' 59.9"},  // 1:59.90
        {14.28, " 1' 10"},
        {4, " 4' 10"},
    };
    for (const auto& [v, pace] : cases) {
        SCOPED_TRACE(v);
        EXPECT_EQ(paceText(v), pace);
    }
}

TEST(Probe, NothingComesOfACurveThatIsNotThisTests) {
    // Before any calculation: all zero, no valid half. No speed is found (the
    // speed box keeps its place); the heart rate and lactate read empty, so
    // their boxes show no earlier test's value.
    ProbeCurves none;
    EXPECT_EQ(speedAtSliderHeartRate(none, 150), std::nullopt);
    EXPECT_EQ(speedAtSliderLactate(none, 4), std::nullopt);
    EXPECT_EQ(speedAtTypedHeartRate(none, 150), std::nullopt);
    EXPECT_EQ(heartRateAtSpeed(none, 5), Text(""));
    EXPECT_EQ(lactateAtSpeed(none, 5), Text(""));
    // One half of this test's own: the other half alone reads empty.
    ProbeCurves noLactate = exampleCurves();
    noLactate.laValid = false;
    EXPECT_EQ(lactateAtSpeed(noLactate, 6.75), Text(""));
    EXPECT_EQ(speedAtSliderLactate(noLactate, 4), std::nullopt);
    EXPECT_EQ(heartRateAtSpeed(noLactate, 6.75), Text("215"));
    ProbeCurves noHeartRate = exampleCurves();
    noHeartRate.hrValid = false;
    EXPECT_EQ(heartRateAtSpeed(noHeartRate, 6.75), Text(""));
    EXPECT_EQ(lactateAtSpeed(noHeartRate, 6.75), Text("3.96"));

    // A valid line with slope 0, the slider's lactate 0, and overflows.
    ProbeCurves flat = exampleCurves();
    flat.fitHrSlope = 0;
    flat.hrSlope = 0;
    flat.laSlope = 0;
    EXPECT_EQ(speedAtSliderHeartRate(flat, 150), std::nullopt);
    EXPECT_EQ(speedAtTypedHeartRate(flat, 150), std::nullopt);
    EXPECT_EQ(speedAtSliderLactate(flat, 4), std::nullopt);
    const ProbeCurves c = exampleCurves();
    EXPECT_EQ(speedAtSliderLactate(c, 0), std::nullopt);
    EXPECT_EQ(speedAtTypedHeartRate(c, 1e6), std::nullopt);   // beyond 32.767 m/s
    EXPECT_EQ(heartRateAtSpeed(c, 1e6), std::nullopt);
    EXPECT_EQ(lactateAtSpeed(c, 20), std::nullopt);             // 2981 mmol/l
    EXPECT_EQ(lactateAtSpeed(c, 1e300), std::nullopt);
}

class ThresholdTest : public ::testing::Test {
protected:
    void SetUp() override {
        CurrentFit& fit = inner.currentFit();
        fit.fitHrSlope = fit.hrSlope = 20;
        fit.fitHrIntercept = fit.hrIntercept = 80;
        fit.fitLaSlope = fit.laSlope = 0.5f;
        fit.fitLaIntercept = fit.laIntercept = -2;
        fit.laFitValid = fit.hrFitValid = true;
        inner.scale().laScale = 1.5f;  // lactate axis 0..8
        inner.scale().hrScale = 0.1f;  // heart-rate axis 120..240
        inner.scale().hrAxisBase = 120;
        lakta.setScale(3, 13, 16, -3);
    }
    std::vector<Primitive> lines() const { return backend.of(PrimitiveKind::Line); }

    chart::RecordingBackend backend;
    chart::Surface lakta{backend};
    Evaluation ev;
    EvaluationTestAccess inner{ev};
    std::vector<std::string> written;
    std::function<void(const std::string&)> write = [this](const std::string& t) { written.push_back(t); };
};

TEST_F(ThresholdTest, GuideLinesRunToBothCurvesAndBothAxes) {
    EXPECT_TRUE(markThreshold(ev, 6.75, true, "12", lakta, write));
    const float la = static_cast<float>(std::exp(0.5 * 6.75 - 2));
    EXPECT_EQ(ev.probeLactate(), la);
    EXPECT_EQ(written, std::vector<std::string>{"3.96"});
    const double yLa = static_cast<float>(la * 1.5);
    const double yHr = static_cast<float>(95 * 0.1f);  // 215 b/min, 95 above the base
    const std::vector<Primitive> drawn = lines();
    ASSERT_EQ(drawn.size(), 4u);
    auto expectLine = [](const Primitive& p, double x1, double y1, double x2, double y2) {
        EXPECT_FLOAT_EQ(p.x1, x1);
        EXPECT_FLOAT_EQ(p.y1, y1);
        EXPECT_FLOAT_EQ(p.x2, x2);
        EXPECT_FLOAT_EQ(p.y2, y2);
    };
    expectLine(drawn[0], 15, yLa, 6.75, yLa);
    expectLine(drawn[1], 6.75, 0, 6.75, yLa);
    expectLine(drawn[2], 6.75, 0, 6.75, yHr);
    expectLine(drawn[3], 6.75, yHr, 4, yHr);
    for (const Primitive& p : drawn) EXPECT_EQ(p.colour, chart::paletteColour(12));
}

TEST_F(ThresholdTest, HeartRateCutToAWholeNumberAboveTheBase) {
    // HR(6.76) = 215.2: 95 whole beats above the base, not 95.2.
    EXPECT_TRUE(markThreshold(ev, 6.76, false, "4", lakta, write));
    const std::vector<Primitive> drawn = lines();
    ASSERT_EQ(drawn.size(), 2u);  // a heart-rate-only test has no lactate level
    EXPECT_FLOAT_EQ(drawn[0].y2, 9.5f);
    EXPECT_TRUE(written.empty());
}

TEST_F(ThresholdTest, AFailingStepEndsTheMarks) {
    for (const char* colour : {"16", "", "red"}) {
        backend.forget();
        EXPECT_FALSE(markThreshold(ev, 6.75, true, colour, lakta, write));
        EXPECT_TRUE(lines().empty());
    }
    // A lactate beyond the rounding's range ends after nothing was drawn.
    inner.currentFit().laIntercept = 10;
    EXPECT_FALSE(markThreshold(ev, 6.75, true, "12", lakta, write));
    EXPECT_TRUE(lines().empty());
    // No heart-rate line: the lactate lines stay, the heart-rate lines are not drawn.
    inner.currentFit().laIntercept = -2;
    inner.currentFit().hrFitValid = false;
    EXPECT_FALSE(markThreshold(ev, 6.75, true, "12", lakta, write));
    EXPECT_EQ(lines().size(), 2u);
}

// A test whose lactate curve is not its own (a lactate of 0 or an empty box
// in a step) still has its heart-rate line: the lactate box is emptied, no
// lactate level is marked, and the heart-rate lines stand as in every test.
TEST_F(ThresholdTest, WithoutALactateCurveTheHeartRateLinesStand) {
    inner.currentFit().laFitValid = false;
    EXPECT_TRUE(markThreshold(ev, 6.75, true, "12", lakta, write));
    EXPECT_EQ(written, std::vector<std::string>{""});
    EXPECT_EQ(ev.probeLactate(), 0.0f);  // no lactate of this test to keep
    const double yHr = static_cast<float>(95 * 0.1f);
    const std::vector<Primitive> drawn = lines();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_FLOAT_EQ(drawn[0].x1, 6.75);
    EXPECT_FLOAT_EQ(drawn[0].y1, 0);
    EXPECT_FLOAT_EQ(drawn[0].x2, 6.75);
    EXPECT_FLOAT_EQ(drawn[0].y2, yHr);
    EXPECT_FLOAT_EQ(drawn[1].x1, 6.75);
    EXPECT_FLOAT_EQ(drawn[1].y1, yHr);
    EXPECT_FLOAT_EQ(drawn[1].x2, 4);
    EXPECT_FLOAT_EQ(drawn[1].y2, yHr);
    // Neither half of this test's own: the box is emptied, nothing is drawn.
    backend.forget();
    written.clear();
    inner.currentFit().hrFitValid = false;
    EXPECT_FALSE(markThreshold(ev, 6.75, true, "12", lakta, write));
    EXPECT_EQ(written, std::vector<std::string>{""});
    EXPECT_TRUE(lines().empty());
}

}  // namespace
}  // namespace harvel::evaluation
