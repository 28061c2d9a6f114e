// The pointer read-out's hit test over the frozen point table.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "chart/axes.h"
#include "chart/recording.h"
#include "chart/surface.h"
#include "evaluation/evaluation.h"
#include "support/gridsteps.h"
#include "evaluation/pointer.h"

namespace harvel::evaluation {
using namespace harvel::test;

namespace {

// Curve c's step `step` of `kind` at (x, y) tenths.
void put(FrozenPoints& t, int curve, int step, int kind, int x, int y) {
    t.at(1, step, curve - 1, kind) = static_cast<std::int16_t>(x);
    t.at(2, step, curve - 1, kind) = static_cast<std::int16_t>(y);
}

int curveAt(const FrozenPoints& t, float x, float y) {
    const auto hit = frozenCurveAt(t, x, y);
    return hit ? hit->curve : 0;
}

TEST(PointerReadOut, RoundingDependsOnTheCurve) {
    // A step drawn at chart x 5.27 is stored with x 52 (rounded down), y 61.
    struct Case {
        int curve;
        float x, y;
        bool hits;
    } cases[] = {
        {1, 5.22f, 6.1f, true},  {1, 5.26f, 6.1f, false}, {1, 5.16f, 6.1f, true},
        {2, 5.22f, 6.1f, true},  {2, 5.26f, 6.1f, false}, {2, 5.2f, 6.14f, true},
        {2, 5.2f, 6.16f, false}, {3, 5.26f, 6.15f, true}, {3, 5.18f, 6.15f, false},
        {3, 5.25f, 6.19f, true}, {3, 5.25f, 6.05f, false}, {6, 5.29f, 6.15f, true},
        {6, 5.3f, 6.15f, false}, {6, 5.25f, 6.1f, false},  // 10 × 6.1f lies just below 61
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "curve " << c.curve << " at " << c.x << ", " << c.y);
        FrozenPoints t;
        put(t, c.curve, 2, 1, 52, 61);
        EXPECT_EQ(curveAt(t, c.x, c.y), c.hits ? c.curve : 0);
    }
}

TEST(PointerReadOut, LowerCurveAndHeartRateFirst) {
    FrozenPoints t;
    put(t, 4, 1, 1, 80, 40);
    put(t, 2, 3, 2, 80, 40);  // curve 2 lactate at the same place
    const auto hit = frozenCurveAt(t, 8.0f, 4.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->curve, 2);
    EXPECT_EQ(hit->kind, 2);
    put(t, 2, 1, 1, 80, 40);  // and its heart rate
    EXPECT_EQ(frozenCurveAt(t, 8.0f, 4.0f)->kind, 1);
    EXPECT_EQ(pointerCaption(2), "    2");
    EXPECT_EQ(pointerCaption(6), "    6");
}

TEST(PointerReadOut, SeventhCurveAndClearedEntriesNeverHit) {
    FrozenPoints t;
    t.at(1, 1, 6, 1) = 80;  // row 6: a seventh curve
    t.at(2, 1, 6, 1) = 40;
    EXPECT_EQ(curveAt(t, 8.0f, 4.0f), 0);
    // Cleared entries (0, 0): nothing within or outside the chart's scale hits.
    for (float x : {3.0f, 0.0f, 0.04f, -0.04f})
        for (float y : {0.0f, 0.02f, 13.0f}) EXPECT_EQ(curveAt(t, x, y), 0) << x << ", " << y;
}

TEST(PointerReadOut, PointerFarOutsideMatchesNothing) {
    FrozenPoints t;
    put(t, 1, 1, 1, 32767, 32767);
    put(t, 3, 1, 1, -32768, -32768);
    const float inf = std::numeric_limits<float>::infinity();
    for (float v : {4000.0f, -4000.0f, 1e30f, inf, -inf, std::nanf("")})
        EXPECT_EQ(curveAt(t, v, v), 0) << v;
    EXPECT_EQ(curveAt(t, 3276.7f, 3276.7f), 1);  // the largest entry still matches
}

TEST(PointerReadOut, FromTheChartAfterACalculation) {
    // A test calculated with "Freeze curve" ticked fills row 0; its step points,
    // converted to pixels and back, read out as curve 1.
    chart::RecordingBackend backend;
    chart::Surface lakta(backend);
    Evaluation ev;
    ev.setUnitMapping(false);
    ev.freezeChanged(lakta);
    CalcInputs in;
    in.discipline = "Trav";
    in.freezeValue = 1;
    in.speedsInMs = {"6.66", "7.68", "8.68", "9.51", "", ""};
    fillColumn(in, &TestStep::lactate, {"1.2", "1.9", "3.6", "6.8", "", ""});
    fillColumn(in, &TestStep::heartRate, {"150", "172", "190", "205", "", ""});
    ev.calculate(in, lakta);
    for (int kind = 1; kind <= 2; ++kind)
        for (int step = 1; step <= 3; ++step) {
            const double x = ev.frozenPoints().at(1, step, 0, kind) / 10.0;
            const double y = ev.frozenPoints().at(2, step, 0, kind) / 10.0;
            const chart::DevicePoint d = lakta.toDevice(x, y);
            const ChartPoint p = pointerPosition(lakta, std::round(d.x), std::round(d.y));
            EXPECT_EQ(curveAt(ev.frozenPoints(), p.x, p.y), 1) << kind << " " << step;
        }
    // The fourth step is not in the table.
    const double x4 = chart::chartX(ev.scale(), 9.51), y4 = chart::chartYOfLactate(ev.scale(), 6.8);
    const ChartPoint p4 = pointerPosition(lakta, std::round(lakta.toDevice(x4, y4).x), std::round(lakta.toDevice(x4, y4).y));
    EXPECT_EQ(curveAt(ev.frozenPoints(), p4.x, p4.y), 0);
}

TEST(PointerPosition, InvertsTheScale) {
    chart::RecordingBackend backend(661, 300);
    chart::Surface s(backend);
    EXPECT_FLOAT_EQ(pointerPosition(s, 12, 34).x, 12.0f);  // pixel scale
    s.setScale(3, 13, 16, -3);
    const ChartPoint p = pointerPosition(s, 0, 0);
    EXPECT_FLOAT_EQ(p.x, 3.0f);
    EXPECT_FLOAT_EQ(p.y, 13.0f);
    const ChartPoint q = pointerPosition(s, 661, 300);
    EXPECT_FLOAT_EQ(q.x, 16.0f);
    EXPECT_FLOAT_EQ(q.y, -3.0f);
}

}  // namespace
}  // namespace harvel::evaluation
