/*
 * Fits a least-squares line to ln lactate and to heart rate over the steps. Six running sums are
 * formed first, then the two slopes and the two intercepts. The result starts as a copy of
 * `previous`, so any coefficient whose step fails keeps the earlier value. Each half's valid flag
 * is the conjunction of the success flags of every sum and fit that half uses.
 */
#include "evaluation/fit.h"

#include "core/failure.h"
#include "core/numbers.h"

namespace harvel::evaluation {

TestFit fitTest(std::span<const FitStep> steps, const TestFit& previous) {
    TestFit fit = previous;
    // Cleared before the empty check, so an empty span returns `previous` with both halves not
    // valid.
    fit.laValid = fit.hrValid = false;
    if (steps.empty()) return fit;
    const double n = static_cast<double>(steps.size());

    // A sum is one operation: a failure anywhere in it leaves it at 0.
    auto sum = [&](auto term, bool& ok) {
        double total = 0;
        ok = skipStep([&] {
            double s = 0;
            // Each product and each partial sum is checked, so an overflow at any step fails the
            // whole sum.
            for (const FitStep& step : steps) s = requireFinite(s + term(step));
            // Written only after the loop completes, so a sum that fails part-way stays 0 rather
            // than holding a partial total.
            total = s;
        });
        return total;
    };
    auto heartRate = [](const FitStep& s) {
        if (!s.heartRate) throw StepFailure("heart rate is not a number");
        return *s.heartRate;
    };
    bool okXyHr, okYHr, okXyLa, okX, okYLa, okXx;
    const double sxyHr = sum([&](const FitStep& s) { return requireFinite(s.x * heartRate(s)); }, okXyHr);
    const double syHr = sum([&](const FitStep& s) { return heartRate(s); }, okYHr);
    const double sxyLa = sum([](const FitStep& s) { return requireFinite(checkedLog(s.lactate) * s.x); }, okXyLa);
    const double sx = sum([](const FitStep& s) { return s.x; }, okX);
    const double syLa = sum([](const FitStep& s) { return checkedLog(s.lactate); }, okYLa);
    const double sxx = sum([](const FitStep& s) { return requireFinite(s.x * s.x); }, okXx);

    const bool okLaSlope = skipStep([&] {
        // The slope is (nΣxy − ΣyΣx)/(nΣxx − ΣxΣx). Example with x = 1, 2 and ln La = 0, 1: n = 2,
        // Σx = 3, Σxx = 5, Σy = 1, Σxy = 2, so the slope is (4 − 3)/(10 − 9) = 1 and the intercept
        // is 1/2 − 3/2 = −1.
        fit.laSlope = checkedDiv(requireFinite(n * sxyLa - requireFinite(syLa * sx)), requireFinite(n * sxx - requireFinite(sx * sx)));
    });
    // Reads fit.laSlope as it now stands, which is `previous`'s slope if the slope step failed.
    const bool okLaIntercept = skipStep([&] { fit.laIntercept = requireFinite(syLa / n - requireFinite(fit.laSlope * sx) / n); });
    const bool okHrSlope = skipStep([&] {
        fit.hrSlope = checkedDiv(requireFinite(n * sxyHr - requireFinite(syHr * sx)), requireFinite(n * sxx - requireFinite(sx * sx)));
    });
    const bool okHrIntercept = skipStep([&] { fit.hrIntercept = requireFinite(syHr / n - requireFinite(fit.hrSlope * sx) / n); });

    // Σx and Σx·x feed both halves, so a failure in either of them invalidates both.
    fit.laValid = okXyLa && okX && okYLa && okXx && okLaSlope && okLaIntercept;
    fit.hrValid = okXyHr && okYHr && okX && okXx && okHrSlope && okHrIntercept;
    return fit;
}

}  // namespace harvel::evaluation
