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

// The heart-rate axes the chart can have. The screen chooses one from the
// test (the fastest step's heart rate and the first step's), the printed
// chart from the top and base the screen left; both then read its row of
// kHeartRateAxes.
enum class HeartRateAxisKind {
    Recovery,        // a recovery test: 60..240 b/min
    From120To240,    // a fast test that starts above 119 b/min, and the live axis
    From60To240,     // a fast test that starts lower
    From65To185,
    From75To135,
};

// One heart-rate axis: its top, its base (the heart rate at chart height 0)
// and its scale (chart units per b/min), the labels from `firstLabel` by
// `labelStep` up to the top, and where the labels stand. The screen puts a
// label `screenLabelOffset` above its value's height; the printed chart puts
// label k (counted from 0) at height k + `paperLabelOffset`.
struct HeartRateAxis {
    float top;
    std::int16_t base;
    float scale;
    std::int16_t firstLabel, labelStep;
    double screenLabelOffset, paperLabelOffset;
};

inline constexpr HeartRateAxis kHeartRateAxes[] = {
    // top   base  scale                           first step  screen paper
    {240.0f, 60, static_cast<float>(12.0 / 180.0), 60, 15, 0.3, 0.3},  // Recovery
    {240.0f, 120, 0.1f, 120, 10, 0.3, 0.3},                            // From120To240
    {240.0f, 60, static_cast<float>(1.0 / 15.0), 75, 15, 0.3, 1.3},    // From60To240
    {185.0f, 65, 0.1f, 75, 10, 0.5, 1.5},                              // From65To185
    {135.0f, 75, 0.2f, 75, 5, 0.5, 0.5},                               // From75To135
};

inline constexpr const HeartRateAxis& heartRateAxis(HeartRateAxisKind kind) {
    return kHeartRateAxes[static_cast<int>(kind)];
}

// The screen's choice: a recovery test has its own axis; otherwise a fastest
// step above 185 b/min takes the axis from 120 when the first step is above
// 119 b/min and the one from 60 when it is not, above 135 b/min the axis to
// 185, and the axis to 135 below.
HeartRateAxisKind screenHeartRateAxis(float heartRate, bool recovery, double firstStepHr);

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
