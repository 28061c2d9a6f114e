// The pointer read-out over frozen curves: which frozen curve's first three
// step points lie under the pointer.
//
// The point table (Evaluation::frozenPoints()) holds, per curve row 0..5 and
// kind (1 heart rate, 2 lactate), the first three steps' positions in tenths
// of chart units: x rounded down, y rounded to nearest. The pointer is
// compared in tenths too: rounded to nearest for curves 1 and 2, rounded down
// for curves 3 to 6, so a hit needs the pointer inside a square of 0.1 x 0.1
// chart units - centred on the stored point for curves 1 and 2, with the
// stored point as its lower-left corner for curves 3 to 6.
#pragma once

#include <optional>
#include <string>

#include "chart/surface.h"
#include "evaluation/evaluation.h"

namespace harvel::evaluation {

struct PointerHit {
    int curve = 0;  // 1..6; the caption shows this number
    int kind = 0;   // 1 heart rate, 2 lactate: which points matched
};

// The pointer at (x, y) chart units (single precision, as the chart reports
// the pointer). Curves are compared 1 to 6, for each its heart-rate points
// before its lactate points; the first match wins. Row 6 (a seventh curve)
// and steps 4 to 6 are never compared. An entry holding 0 in both
// coordinates is a cleared entry and never matches. A pointer value whose
// tenths do not fit a 16-bit entry (or that is not a number) matches nothing.
// Never throws.
std::optional<PointerHit> frozenCurveAt(const FrozenPoints& points, float x, float y);

// The read-out's caption: four blanks and the curve number ("    3").
std::string pointerCaption(int curve);

// The chart position of a device position (pixels from the chart's top
// left) under the surface's current scale, in single precision.
struct ChartPoint {
    float x = 0, y = 0;
};
ChartPoint pointerPosition(chart::Surface& surface, double deviceX, double deviceY);

}  // namespace harvel::evaluation
