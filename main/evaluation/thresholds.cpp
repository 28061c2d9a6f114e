/*
 * Computes a fitted test's threshold speeds and heart rates, and formats speeds and recovery
 * values as text. Each value is an independent `attempt`, so one failure leaves only that field
 * empty. The heart rates are formed only once their threshold speed exists.
 */
#include "evaluation/thresholds.h"

#include <cmath>

#include "evaluation/tosingle.h"
#include "core/failure.h"
#include "core/numbers.h"

namespace harvel::evaluation {

namespace {


}  // namespace

Thresholds computeThresholds(const TestFit& fit) {
    Thresholds t;
    // Example: d = 60 and c = 20 give (200 − 60) / 20 = 7 m/s.
    if (fit.hrValid) t.v200 = attempt([&] { return toSingle(checkedDiv(200 - fit.hrIntercept, fit.hrSlope)); });
    if (fit.laValid) {
        t.v4 = attempt([&] { return toSingle(checkedDiv(std::log(4.0) - fit.laIntercept, fit.laSlope)); });
        t.v2 = attempt([&] { return toSingle(checkedDiv(std::log(2.0) - fit.laIntercept, fit.laSlope)); });
    }
    // Uses the stored single-precision V4 widened back, so Hr4 matches the speed as stored rather
    // than the double quotient.
    if (fit.hrValid && t.v4) t.hr4 = attempt([&] { return toInt16(fit.hrIntercept + static_cast<double>(*t.v4) * fit.hrSlope); });
    if (fit.hrValid && t.v2) t.hr2 = attempt([&] { return toInt16(fit.hrIntercept + static_cast<double>(*t.v2) * fit.hrSlope); });
    return t;
}

std::optional<std::string> speedText(std::string_view discipline, float v) {
    const double s = v;
    return attempt([&]() -> std::optional<std::string> {
        if (discipline == "Trav") {
            // t is rounded to single before being split into minutes and seconds, so the seconds
            // follow the single value.
            const double t = toSingle(checkedDiv(60, s * 3.6));
            const double seconds = floorValue((t - floorValue(t)) * 60);
            return defaultText(floorValue(t)) + ":" + (seconds < 10 ? "0" : "") + defaultText(seconds);
        }
        // The result is scaled by 100, cut to 16 bits, then shown in km/h to 0.01.
        if (discipline == "Endur") return defaultText(toInt16(100 * s * 3.6) / 100.0);
        if (discipline == "Rid") return defaultText(toInt16(10 * s * 60) / 10.0);
        if (discipline == "Galopp") return defaultText(toInt16(checkedDiv(1, s) * 10 * 200) / 10.0);
        // An unknown discipline returns empty inside the attempt. value_or flattens the nested
        // optional, so a failure and an unknown word both end as empty.
        return std::nullopt;
    }).value_or(std::nullopt);
}

std::optional<std::string> recoveryLactateText(const TestFit& fit, double t) {
    // The lactate is cut to hundredths through the 16-bit conversion; an overflowing exponent
    // leaves the result empty.
    return attempt([&] { return defaultText(toInt16(100 * checkedExp(fit.laIntercept + t * fit.laSlope)) / 100.0); });
}

std::optional<std::string> recoveryHeartRateText(const TestFit& fit, double t) {
    return attempt([&] { return defaultText(toInt16(fit.hrIntercept + t * fit.hrSlope)); });
}

}  // namespace harvel::evaluation
