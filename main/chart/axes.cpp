/*
 * Turns a test's top lactate and heart rate into the chart's scales and axis labels.
 * chooseChartAxes runs the lactate rule and then the heart-rate rule, and both write into the one
 * ChartScale passed in. The heart-rate rule picks a row of kHeartRateAxes through
 * screenHeartRateAxis and copies its top, base and scale. Each label then stands at its value's
 * chart height plus an offset, kept in single precision.
 */
#include "chart/axes.h"

#include "core/numbers.h"

namespace harvel::chart {

std::string AxisLabel::text() const { return signedText(value); }

// Example: x 6 with divisor 3 and offset 4 gives 6 / 3 + 4 = 6.
double chartX(const ChartScale& scale, double x) { return checkedDiv(x, scale.xDivisor) + scale.xOffset; }

namespace {

// A label's height: the labelled value's height on the axis (formed in single
// precision, as the scale is) plus the offset, stored in single precision.
float labelY(float axisHeight, double offset) { return static_cast<float>(static_cast<double>(axisHeight) + offset); }

void chooseHeartRateAxis(ChartScale& scale, float heartRate, bool recovery, double firstStepHr,
                         std::vector<AxisLabel>& labels) {
    const HeartRateAxis& axis = heartRateAxis(screenHeartRateAxis(heartRate, recovery, firstStepHr));
    scale.chartHrTop = axis.top;
    scale.hrAxisBase = axis.base;
    scale.hrScale = axis.scale;
    // The top is made an integer so that the loop steps and compares whole label values.
    const auto top = static_cast<std::int16_t>(scale.chartHrTop);
    // Labels run from firstLabel by labelStep while they do not pass the top. For From65To185 that
    // is 75, 85, … 185, twelve labels. Label 75 stands 10 above base 65, so its height is 10 × 0.1
    // = 1.0 and its y is 1.0 + 0.5 = 1.5.
    for (std::int16_t v = axis.firstLabel; v <= top; v = static_cast<std::int16_t>(v + axis.labelStep)) {
        const auto above = static_cast<std::int16_t>(v - scale.hrAxisBase);
        const float height = static_cast<float>(above) * scale.hrScale;
        labels.push_back({v, 3.2f, labelY(height, axis.screenLabelOffset)});
    }
}

}  // namespace

HeartRateAxisKind screenHeartRateAxis(float heartRate, bool recovery, double firstStepHr) {
    if (recovery) return HeartRateAxisKind::Recovery;
    // The comparisons are strict. At 190 b/min, a first step of 125 gives From120To240 and one of
    // 119 gives From60To240. A rate of exactly 185 falls to From65To185, and exactly 135 falls to
    // From75To135.
    if (heartRate > 185.0f) return firstStepHr > 119 ? HeartRateAxisKind::From120To240 : HeartRateAxisKind::From60To240;
    if (heartRate > 135.0f) return HeartRateAxisKind::From65To185;
    return HeartRateAxisKind::From75To135;
}

std::vector<AxisLabel> chooseLactateAxis(ChartScale& scale, float lactate, double labelOffset) {
    std::vector<AxisLabel> labels;
    std::int16_t first = 2, step = 2;
    // In every branch chartLaTop × laScale is 12 (24 × 0.5, 12 × 1, 8 × 1.5, 6 × 2), so the top
    // label stands at chart height 12. Example: lactate 7 gives top 8 and scale 1.5, with labels
    // 2, 4, 6 and 8. Label 4 then stands at 6.0 + 0.3 = 6.3.
    if (lactate > 12.0f) {
        scale.chartLaTop = 24;
        scale.laScale = 0.5f;
    } else if (lactate > 8.0f) {
        scale.chartLaTop = 12;
        scale.laScale = 1.0f;
    } else if (lactate > 6.0f) {
        scale.chartLaTop = 8;
        scale.laScale = 1.5f;
    } else {
        scale.chartLaTop = 6;
        scale.laScale = 2.0f;
        first = step = 1;
    }
    const auto top = static_cast<std::int16_t>(scale.chartLaTop);
    for (std::int16_t v = first; v <= top; v = static_cast<std::int16_t>(v + step)) {
        const float height = static_cast<float>(v) * scale.laScale;
        labels.push_back({v, 15.2f, labelY(height, labelOffset)});
    }
    return labels;
}

AxisLabels chooseChartAxes(ChartScale& scale, float lactate, float heartRate, bool recovery, double firstStepHr) {
    AxisLabels labels;
    labels.lactate = chooseLactateAxis(scale, lactate, 0.3);
    chooseHeartRateAxis(scale, heartRate, recovery, firstStepHr, labels.heartRate);
    return labels;
}

}  // namespace harvel::chart
