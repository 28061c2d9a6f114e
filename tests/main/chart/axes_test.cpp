/*
 * Tests chooseChartAxes and the chart mapping helpers. chooseChartAxes takes a lactate value, a
 * heart rate, a recovery flag and the first step's heart rate. It writes the axis tops, scales and
 * heart-rate base into a ChartScale and returns the labels for both axes. Each check starts from a
 * fresh ChartScale. The axes must always reach chart height 12: top times scale for lactate, and
 * (top minus base) times scale for heart rate. chartX, chartYOfLactate and chartYOfHeartRate then
 * turn data values into chart coordinates using the chosen scale.
 */
#include "chart/axes.h"

#include <gtest/gtest.h>

#include "core/failure.h"

namespace harvel::chart {
namespace {

// One row for the lactate rule: the input, the expected top and scale, and the first value, last
// value and count of the labels.
struct LactateCase {
    double lactate;  // as the caller has it; the rule sees it in single precision
    float top, scale;
    int first, last, count;
};

// The thresholds are strict. 12 keeps top 12 but 12.01 jumps to 24, 8 keeps 8 but 8.01 gives 12,
// and 6 keeps 6 but 6.01 gives 8. Zero and negative values also get top 6. 12.0000001 becomes
// exactly 12 once narrowed to float, so it stays at 12.
TEST(ChartAxes, LactateAxisByStrictComparisonsInSinglePrecision) {
    const LactateCase cases[] = {
        {12, 12, 1, 2, 12, 6},          {12.01, 24, 0.5f, 2, 24, 12},   {30, 24, 0.5f, 2, 24, 12},
        {12.0000001, 12, 1, 2, 12, 6},  // rounds to 12 in single precision
        {8, 8, 1.5f, 2, 8, 4},          {8.01, 12, 1, 2, 12, 6},        {6, 6, 2, 1, 6, 6},
        {6.01, 8, 1.5f, 2, 8, 4},       {0, 6, 2, 1, 6, 6},             {0.1, 6, 2, 1, 6, 6},
        {-3, 6, 2, 1, 6, 6},
    };
    for (const LactateCase& c : cases) {
        SCOPED_TRACE(c.lactate);
        ChartScale scale;
        // The heart rate, recovery flag and first step are held fixed, so only the lactate axis
        // varies.
        const AxisLabels labels = chooseChartAxes(scale, static_cast<float>(c.lactate), 150, false, 0);
        EXPECT_EQ(scale.chartLaTop, c.top);
        EXPECT_EQ(scale.laScale, c.scale);
        // The product is exact in float for every row: 24*0.5, 12*1, 8*1.5 and 6*2.
        EXPECT_EQ(scale.chartLaTop * scale.laScale, 12.0f);
        ASSERT_EQ(static_cast<int>(labels.lactate.size()), c.count);
        EXPECT_EQ(labels.lactate.front().value, c.first);
        EXPECT_EQ(labels.lactate.back().value, c.last);
        for (const AxisLabel& l : labels.lactate) {
            EXPECT_EQ(l.x, 15.2f);
            // The label height is worked in double and then narrowed. For example, the top label
            // at 24 with scale 0.5 sits at 12.3.
            EXPECT_EQ(l.y, static_cast<float>(l.value * c.scale + 0.3));
        }
        EXPECT_FLOAT_EQ(labels.lactate.back().y, 12.3f);
    }
}

// One row for the heart-rate rule: the inputs, the expected top, base and scale, the label series
// (first value, step, count), and the label's height above the curve.
struct HeartRateCase {
    double heartRate;
    bool recovery;
    double firstStepHr;
    float top;
    int base;
    float scale;
    int first, step, count;
    double offset;
};

// Rows run from the high band down. 185 gives top 185, base 65 and scale 0.1, and (185-65)*0.1 =
// 12. At 185.5 a first step of 119 or 0 gives 240 over base 60, while 119.5 or 120 gives base 120.
// 135 gives 135 over base 75 with scale 0.2, and 135.5 rises to 185.
TEST(ChartAxes, HeartRateAxisFirstMatchingCaseWins) {
    // Worked in double and narrowed, so it matches hrScale bit for bit.
    const float fifteenth = static_cast<float>(1.0 / 15.0);
    const HeartRateCase cases[] = {
        {185, false, 150, 185, 65, 0.1f, 75, 10, 12, 0.5},
        {185.5, false, 119, 240, 60, fifteenth, 75, 15, 12, 0.3},
        {185.5, false, 0, 240, 60, fifteenth, 75, 15, 12, 0.3},  // empty first box
        {185.5, false, 119.5, 240, 120, 0.1f, 120, 10, 13, 0.3},
        {240, false, 120, 240, 120, 0.1f, 120, 10, 13, 0.3},
        {135, false, 150, 135, 75, 0.2f, 75, 5, 13, 0.5},
        {135.5, false, 150, 185, 65, 0.1f, 75, 10, 12, 0.5},
        {0, false, 0, 135, 75, 0.2f, 75, 5, 13, 0.5},
        // the first step's heart rate decides nothing below 186
        {150, false, 150, 185, 65, 0.1f, 75, 10, 12, 0.5},
        // a recovery test ignores the heart rate and the first step
        {100, true, 150, 240, 60, fifteenth, 60, 15, 13, 0.3},
        {240, true, 150, 240, 60, fifteenth, 60, 15, 13, 0.3},
    };
    for (const HeartRateCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.heartRate << " recovery " << c.recovery << " P1 " << c.firstStepHr);
        ChartScale scale;
        const AxisLabels labels = chooseChartAxes(scale, 3, static_cast<float>(c.heartRate), c.recovery, c.firstStepHr);
        EXPECT_EQ(scale.chartHrTop, c.top);
        EXPECT_EQ(scale.hrAxisBase, c.base);
        EXPECT_EQ(scale.hrScale, c.scale);
        // 180 times the float 1/15 is not exactly 12, so this compares loosely.
        EXPECT_FLOAT_EQ((scale.chartHrTop - scale.hrAxisBase) * scale.hrScale, 12.0f);
        ASSERT_EQ(static_cast<int>(labels.heartRate.size()), c.count);
        for (std::size_t i = 0; i < labels.heartRate.size(); ++i) {
            const AxisLabel& l = labels.heartRate[i];
            // For example, the first row gives 75, 85 and so on up to 75 + 11*10 = 185.
            EXPECT_EQ(l.value, c.first + static_cast<int>(i) * c.step);
            EXPECT_EQ(l.x, 3.2f);
            // d above the height at which a curve draws the same value
            EXPECT_NEAR(l.y, chartYOfHeartRate(scale, l.value) + c.offset, 1e-5);
        }
        // The last label is always the top itself, drawn at chart height 12.
        EXPECT_EQ(labels.heartRate.back().value, static_cast<int>(c.top));
        EXPECT_NEAR(labels.heartRate.back().y, 12 + c.offset, 1e-5);
    }
}

// The recovery range 60..240 and the high range chosen here (base 60, shown equal to recovery in
// the table) both give 12/180 = 1/15.
TEST(ChartAxes, TwelveOver180AndOneOver15AreOneScale) {
    ChartScale recovery, high;
    chooseChartAxes(recovery, 3, 100, true, 0);
    chooseChartAxes(high, 3, 200, false, 100);
    EXPECT_EQ(recovery.hrScale, high.hrScale);
}

// Feeding a chosen top back in returns the same top, so the rule is stable when reapplied.
TEST(ChartAxes, TopsMapToThemselvesSoTheRuleCanBeReapplied) {
    const float laTops[] = {24, 12, 8, 6};
    for (float top : laTops) {
        ChartScale scale;
        chooseChartAxes(scale, top, 135, false, 0);
        EXPECT_EQ(scale.chartLaTop, top);
    }
    const float hrTops[] = {240, 185, 135};
    for (float top : hrTops) {
        ChartScale scale;
        chooseChartAxes(scale, 6, top, false, 130);
        EXPECT_EQ(scale.chartHrTop, top);
    }
}

// chooseChartAxes leaves xOffset and xDivisor exactly as the caller set them.
TEST(ChartAxes, OnlyTheFiveAxisFieldsAreWritten) {
    ChartScale scale;
    scale.xOffset = 4;
    scale.xDivisor = 3;
    chooseChartAxes(scale, 5, 150, true, 0);
    EXPECT_EQ(scale.xOffset, 4.0f);
    EXPECT_EQ(scale.xDivisor, 3);
}

// The leading blank holds the place where a minus sign would go.
TEST(ChartAxes, LabelTextHasABlankForTheSign) {
    EXPECT_EQ((AxisLabel{75, 3.2f, 0.5f}.text()), " 75");
    EXPECT_EQ((AxisLabel{240, 3.2f, 12.3f}.text()), " 240");
}

// chartX computes value / xDivisor + xOffset. For recovery, 33/3 + 4 = 15. A scale with no divisor
// chosen throws StepFailure.
TEST(ChartMapping, DataToChartCoordinates) {
    ChartScale speed;
    speed.xOffset = 0;
    speed.xDivisor = 1;
    EXPECT_EQ(chartX(speed, 4), 4);
    EXPECT_EQ(chartX(speed, 15), 15);

    ChartScale recovery;
    recovery.xOffset = 4;
    recovery.xDivisor = 3;
    EXPECT_EQ(chartX(recovery, 0), 4);
    EXPECT_EQ(chartX(recovery, 33), 15);
    EXPECT_DOUBLE_EQ(chartX(recovery, 5.3), 5.3 / 3 + 4);

    ChartScale unset;  // no unit chosen yet
    EXPECT_THROW(chartX(unset, 5), StepFailure);

    ChartScale axes;
    chooseChartAxes(axes, 10, 200, false, 130);  // lactate top 12, heart rate 120..240
    EXPECT_EQ(chartYOfLactate(axes, 4), 4);
    EXPECT_EQ(chartYOfLactate(axes, 12), 12);
    // (200 - 120) * 0.1 = 8.
    EXPECT_NEAR(chartYOfHeartRate(axes, 200), 8, 1e-6);
    EXPECT_NEAR(chartYOfHeartRate(axes, 120), 0, 0);
}

}  // namespace
}  // namespace harvel::chart
