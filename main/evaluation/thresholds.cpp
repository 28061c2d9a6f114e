#include "evaluation/thresholds.h"

#include <cmath>

#include "evaluation/single.h"
#include "core/failure.h"
#include "core/numbers.h"

namespace harvel::evaluation {

namespace {

template <class F>
auto attempt(F&& f) -> std::optional<decltype(f())> {
    try {
        return f();
    } catch (const StepFailure&) {
        return std::nullopt;
    }
}

}  // namespace

Thresholds computeThresholds(const TestFit& fit) {
    Thresholds t;
    if (fit.hrValid) t.v200 = attempt([&] { return single(vbDiv(200 - fit.hrIntercept, fit.hrSlope)); });
    if (fit.laValid) {
        t.v4 = attempt([&] { return single(vbDiv(std::log(4.0) - fit.laIntercept, fit.laSlope)); });
        t.v2 = attempt([&] { return single(vbDiv(std::log(2.0) - fit.laIntercept, fit.laSlope)); });
    }
    if (fit.hrValid && t.v4) t.hr4 = attempt([&] { return rnd(fit.hrIntercept + static_cast<double>(*t.v4) * fit.hrSlope); });
    if (fit.hrValid && t.v2) t.hr2 = attempt([&] { return rnd(fit.hrIntercept + static_cast<double>(*t.v2) * fit.hrSlope); });
    return t;
}

std::optional<std::string> speedText(std::string_view discipline, float v) {
    const double s = v;
    return attempt([&]() -> std::optional<std::string> {
        if (discipline == "Trav") {
            const double t = single(vbDiv(60, s * 3.6));
            const double seconds = Int((t - Int(t)) * 60);
            return defaultText(Int(t)) + ":" + (seconds < 10 ? "0" : "") + defaultText(seconds);
        }
        if (discipline == "Endur") return defaultText(rnd(100 * s * 3.6) / 100.0);
        if (discipline == "Rid") return defaultText(rnd(10 * s * 60) / 10.0);
        if (discipline == "Galopp") return defaultText(rnd(vbDiv(1, s) * 10 * 200) / 10.0);
        return std::nullopt;
    }).value_or(std::nullopt);
}

std::optional<std::string> recoveryLactateText(const TestFit& fit, double t) {
    return attempt([&] { return defaultText(rnd(100 * vbExp(fit.laIntercept + t * fit.laSlope)) / 100.0); });
}

std::optional<std::string> recoveryHeartRateText(const TestFit& fit, double t) {
    return attempt([&] { return defaultText(rnd(fit.hrIntercept + t * fit.hrSlope)); });
}

}  // namespace harvel::evaluation
