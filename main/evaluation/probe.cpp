/*
 * Turns the current fit into the probe's read-outs and draws threshold guide lines. Each read-out
 * runs its arithmetic inside `attempt`, so a failing step gives an empty optional instead of
 * throwing. Heart-rate and lactate read-outs return an empty text when their half is not valid,
 * while the speeds return nothing. markThreshold runs under exitOnFailure: lines drawn before a
 * failing step stay, and the call returns false.
 */
#include "evaluation/probe.h"

#include "evaluation/evaluation.h"
#include "evaluation/tosingle.h"
#include "core/failure.h"
#include "core/numbers.h"

namespace harvel::evaluation {

namespace {


// Treats n as hundredths: 523 gives the value 5.23.
std::string hundredths(std::int16_t n) { return defaultText(n / 100.0); }

}  // namespace

ProbeCurves probeCurves(const Evaluation& ev) {
    const CurrentFit& f = ev.currentFit();
    // Positional initialisation, so the order must follow ProbeCurves' field order: the
    // double-precision heart-rate pair first, then the single copies, then the valid flags.
    return {f.fitHrSlope, f.fitHrIntercept, f.laSlope, f.laIntercept, f.hrSlope, f.hrIntercept, f.laFitValid, f.hrFitValid};
}

std::optional<std::string> speedAtSliderHeartRate(const ProbeCurves& c, double h) {
    if (!c.hrValid) return std::nullopt;
    // The speed is scaled by 100 before the 16-bit cut, giving 0.01 m/s resolution. Example: h =
    // 180, intercept 60, slope 20 gives 12000 / 20 = 600, which is 6 m/s.
    return attempt([&] { return hundredths(toInt16(checkedDiv((h - c.fitHrIntercept) * 100, c.fitHrSlope))); });
}

std::optional<std::string> speedAtSliderLactate(const ProbeCurves& c, double la) {
    if (!c.laValid) return std::nullopt;
    return attempt([&] { return hundredths(toInt16(checkedDiv((checkedLog(la) - c.laIntercept) * 100, c.laSlope))); });
}

std::optional<std::string> speedAtTypedHeartRate(const ProbeCurves& c, double hr) {
    if (!c.hrValid) return std::nullopt;
    // This uses the double intercept with the single-precision slope, scaled by 1000.
    return attempt([&] { return defaultText(toInt16(checkedDiv((hr - c.fitHrIntercept) * 1000, c.hrSlope)) / 1000.0); });
}

std::optional<std::string> heartRateAtSpeed(const ProbeCurves& c, double v) {
    // An empty text clears the box rather than keeping an earlier test's value.
    if (!c.hrValid) return std::string();
    return attempt([&] { return defaultText(toInt16(c.hrSlope * v + c.hrIntercept)); });
}

std::optional<std::string> lactateAtSpeed(const ProbeCurves& c, double v) {
    if (!c.laValid) return std::string();
    return attempt([&] { return hundredths(toInt16(checkedExp(c.laSlope * v + c.laIntercept) * 100)); });
}

std::string paceText(double v) {
    // Minutes per km; when they cannot be formed both parts are 0.
    double m = 0, f = 0;
    skipStep([&] {
        // Minutes per km. Example: v = 5 is 18 km/h, so t = 3.333…, m = 3 and f = 0.333….
        const double t = checkedDiv(60, v * 3.6);
        m = floorValue(t);
        f = t - m;
    });
    // Seconds are cut, not rounded, to a tenth: 0.333… · 600 = 200 → 20.
    return signedText(m) + "'" + signedText(floorValue(f * 60 * 10) / 10);
}

std::optional<std::string> kmPerHourText(double v) {
    return attempt([&] { return hundredths(toInt16(100 * v * 3.6)); });
}

std::optional<std::string> secondsPer200mText(double v) {
    return attempt([&] { return hundredths(toInt16(checkedDiv(20000, v))); });
}

std::optional<std::string> metresPerMinuteText(double v) {
    return attempt([&] { return defaultText(requireFinite(60 * v)); });
}

bool markThreshold(Evaluation& ev, double v, bool withLactate, const std::string& colourBox, chart::Surface& surface,
                   const std::function<void(const std::string&)>& writeLactate) {
    return exitOnFailure([&] {
        const chart::Colour c = chart::paletteColourOf(colourBox);
        const chart::ChartScale& s = ev.scale();
        const CurrentFit& fit = ev.currentFit();
        if (withLactate && !fit.laFitValid) {
            // No lactate curve of this test: no lactate level to mark, and
            // the lactate box shows none.
            if (writeLactate) writeLactate("");
        } else if (withLactate) {
            const float lactate = ev.keepProbeLactateAt(v);
            // The text comes from the double-precision exponent, separate from the
            // single-precision lactate kept for drawing.
            const std::string text = hundredths(toInt16(checkedExp(fit.laSlope * v + fit.laIntercept) * 100));
            if (writeLactate) writeLactate(text);
            const double yLa = static_cast<double>(lactate) * s.laScale;
            surface.line(15, yLa, v, yLa, c);
            surface.line(v, 0, v, yLa, c);
        }
        // Thrown after the lactate lines are drawn, so those stay and exitOnFailure reports
        // failure.
        if (!fit.hrFitValid) throw StepFailure("no heart-rate line");
        // Example: HR 163.7 over base 60 floors to 103 before scaling.
        const double yHr = floorValue(requireFinite(fit.hrSlope * v + fit.hrIntercept - s.hrAxisBase)) * s.hrScale;
        surface.line(v, 0, v, yHr, c);
        surface.line(v, yHr, 4, yHr, c);
    });
}

}  // namespace harvel::evaluation
