// The chart's coordinate system and the axis rule.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace harvel::chart {

// The user scale of the chart: (3, 13) top-left, (16, -3) bottom-right; the
// plot area is x 4..15, y 0..12.
constexpr double kScaleLeft = 3, kScaleTop = 13, kScaleRight = 16, kScaleBottom = -3;

// Scale fields shared by all chart drawing; all zero until first set.
struct ChartScale {
    float xOffset = 0;          // 0 for speed units, 4 for a recovery test
    std::int16_t xDivisor = 0;  // 1 for speed units, 3 for a recovery test (0 until a unit is chosen)
    float laScale = 0;          // chart units per mmol/l
    float hrScale = 0;          // chart units per b/min above hrAxisBase
    std::int16_t hrAxisBase = 0;
    float chartLaTop = 0;
    float chartHrTop = 0;
};

struct AxisLabel {
    std::int16_t value = 0;
    float x = 0, y = 0;  // top-left corner of the label
    // The printed text: the value with one blank in front (the place of a sign).
    std::string text() const;
};

struct AxisLabels {
    std::vector<AxisLabel> lactate;
    std::vector<AxisLabel> heartRate;
};

// Chart x of a data x (speed in m/s, or minutes in a recovery test):
// x / xDivisor + xOffset in double precision. Throws StepFailure while no unit
// has set xDivisor (division by zero).
double chartX(const ChartScale& scale, double x);

// Chart y of a lactate value (mmol/l): La × laScale.
inline double chartYOfLactate(const ChartScale& scale, double lactate) { return lactate * scale.laScale; }

// Chart y of a heart rate (b/min): (HR − hrAxisBase) × hrScale.
inline double chartYOfHeartRate(const ChartScale& scale, double heartRate) {
    return (heartRate - scale.hrAxisBase) * scale.hrScale;
}

// The lactate half of the axis rule: from the lactate given (the screen
// passes the test's, the printed chart the top the screen left) sets
// chartLaTop and laScale and returns the labels at x 15.2, each `labelOffset`
// above the height of its value. Never fails.
std::vector<AxisLabel> chooseLactateAxis(ChartScale& scale, float lactate, double labelOffset);

// Chooses both axes from the given lactate and heart rate (see the axis rule),
// writes chartLaTop, laScale, chartHrTop, hrAxisBase and hrScale into `scale`
// and returns the labels, lactate first. Never fails.
AxisLabels chooseChartAxes(ChartScale& scale, float lactate, float heartRate, bool recovery, double firstStepHr);

}  // namespace harvel::chart
