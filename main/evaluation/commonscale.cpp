// The common-scale redraw of the frozen curves (Evaluation::replotOnCommonScale).
//
// Each curve is drawn as the current test is drawn (circles for the steps,
// dashes 0.01 long for the fitted curves), but from the store: curve 1's lines
// take the screen colours of curve 1, every later curve's (the current test
// included) those of curves 2 to 6, and the marks of all curves keep curve 1's
// colours as outline and the printer panel's mark fills. Curves are drawn in
// order, so the current test lies on top; within a curve: lactate marks,
// heart-rate marks, the heart-rate line, the lactate curve.
#include <cstdint>
#include <string>

#include "chart/axes.h"
#include "evaluation/evaluation.h"
#include "evaluation/sampling.h"
#include "evaluation/tosingle.h"
#include "core/failure.h"
#include "core/numbers.h"

namespace harvel::evaluation {

namespace {




}  // namespace

void Evaluation::replotOnCommonScale(const CalcInputs& in, chart::Surface& surface) {
    const chart::ChartScale& scale = scale_;
    const StyleValues& style = in.style;
    const FrozenStore& f = frozen_;
    const bool lactateCurves = lenientNumber(in.steps[0].lactate) != 0.1;
    const int count = frozenCount_;

    for (curveIdx_ = 1; curveIdx_ <= count; ++curveIdx_) {
        const int j = curveIdx_;
        const FrozenCurve& curve = checkedElement(f.curves, j);
        const FrozenFit& fit = checkedElement(f.fits, j);
        const int n = curve.stepCount;
        testStepCount_ = static_cast<std::int16_t>(n);

        if (n >= 3 && n <= 6) {
            surface.setFillStyle(strictWhole(style.markFillStyle));
            // Six-step curves follow the current test's first lactate box,
            // shorter ones their own first stored lactate.
            const bool lactateMarks = n == 6 ? lactateCurves : curve.stepLactate[0] != 0.1f;
            if (lactateMarks) {
                surface.setFillColour(chart::colourValueOf(style.lactateMarkFill));
                for (int k = 0; k < n; ++k)
                    surface.circle(chart::chartX(scale, curve.stepX[k]),
                                 static_cast<double>(curve.stepLactate[k]) * scale.laScale,
                                 lenientNumber(style.circleRadius), chart::paletteColourOf(style.lactateColour));
            }
            surface.setFillColour(chart::colourValueOf(style.heartRateMarkFill));
            for (int k = 0; k < n; ++k) {
                const int above = curve.stepHeartRate[k] - scale.hrAxisBase;  // a 16-bit difference
                if (above < -32768 || above > 32767) throw StepFailure("overflow");
                surface.circle(chart::chartX(scale, curve.stepX[k]), above * static_cast<double>(scale.hrScale),
                             lenientNumber(style.circleRadius), chart::paletteColourOf(style.heartRateColour));
            }
            for (int k = 1; k <= 3; ++k) {
                const std::size_t step = static_cast<std::size_t>(k - 1);
                frozenPoints_.at(1, k, j - 1, 2) = toInt16(floorValue(10 * chart::chartX(scale, curve.stepX[step])));
                frozenPoints_.at(2, k, j - 1, 2) = toInt16(static_cast<double>(curve.stepLactate[step]) * 10 * scale.laScale);
            }
        }

        const double first = fit.firstX, last = fit.lastX;
        surface.setDrawWidth(strictWhole(style.curvePenWidth));
        const double hrSlope = fit.hrSlope, hrIntercept = fit.hrIntercept;
        if (scale.xDivisor <= 0) throw StepFailure("division by zero");
        sampleCurve(scale, first, last, [&](double x) {
            const double h = (requireFinite(hrSlope * x + hrIntercept) - scale.hrAxisBase) * scale.hrScale;
            const double cx = chart::chartX(scale, x);
            surface.line(cx, h, cx + 0.01, h, chart::paletteColourOf(j == 1 ? style.heartRateColour : style.laterHeartRateColour));
        });

        if (lactateCurves) {
            surface.setDrawWidth(strictWhole(style.curvePenWidth));
            const double laSlope = fit.laSlope, laIntercept = fit.laIntercept;
            sampleCurve(scale, first, last, [&](double x) {
                probeLactate_ = toSingle(checkedExp(laSlope * x + laIntercept));
                const double h = static_cast<double>(probeLactate_) * scale.laScale;
                const double cx = chart::chartX(scale, x);
                surface.line(cx, h, cx + 0.01, h, chart::paletteColourOf(j == 1 ? style.lactateColour : style.laterLactateColour));
            });
        }
    }
}

}  // namespace harvel::evaluation
