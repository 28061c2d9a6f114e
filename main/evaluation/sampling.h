// Where a curve is sampled: from its first x by repeated additions of 0.01
// (a running sum) while x <= last, and no further than the chart's right
// edge; a first x more than a chart width left of the chart starts at its
// left edge. No value of the grid or the store can make the loop run long.
#pragma once

#include "chart/axes.h"
#include "chart/surface.h"

namespace harvel::evaluation {

template <class F>
void sampleCurve(const chart::ChartScale& scale, double first, double last, F&& sample) {
    const double left = (chart::kScaleLeft - scale.xOffset) * scale.xDivisor;
    const double right = (chart::kScaleRight - scale.xOffset) * scale.xDivisor;
    double x = first;
    if (x < left - (right - left)) x = left;
    for (; x <= last && x <= right; x += 0.01) sample(x);
}

}  // namespace harvel::evaluation
