/*
 * Builds the label texts of the five heart-rate zones and the zone-4 and zone-5 recovery ranges
 * from a maximum heart rate. Every product of the maximum first goes through its default text, so
 * bounds are floored from the 15-digit value and not from the raw binary product.
 */
#include "evaluation/zones.h"

#include "core/failure.h"
#include "core/numbers.h"

namespace harvel::evaluation {

namespace {

// x after a trip through its default text (15 significant digits).
double throughText(double x) { return lenientNumber(defaultText(x)); }

std::string range(double low, double high) { return signedText(low) + "-" + defaultText(high); }

}  // namespace

// lenientNumber gives the value and toInt16 throws StepFailure when it leaves 16 bits. That
// failure becomes nullopt.
std::optional<std::int16_t> maxHeartRateOf(std::string_view text) {
    try {
        return toInt16(lenientNumber(text));
    } catch (const StepFailure&) {
        return std::nullopt;
    }
}

bool noMaxHeartRate(std::string_view text) { return text.empty() || text == " "; }

std::array<std::string, 5> zoneTexts(std::int16_t m) {
    const double top[4] = {throughText(m * 0.6), throughText(m * 0.7), throughText(m * 0.8), throughText(m * 0.9)};
    // Each zone starts at the floor of the previous top plus one. The last zone always ends at m
    // itself.
    return {range(floorValue(throughText(m * 0.5)), floorValue(top[0])), range(floorValue(top[0] + 1), floorValue(top[1])),
            range(floorValue(top[1] + 1), floorValue(top[2])), range(floorValue(top[2] + 1), floorValue(top[3])), range(floorValue(top[3] + 1), m)};
}

RecoveryRanges recoveryRanges(std::int16_t m, double p) {
    RecoveryRanges out;
    skipStep([&] {
        // For m 200 and p 50, 160 + 1 gives 161, and 161 · 0.5 = 80.5 becomes 80. The high bound
        // is floor(180 · 0.5) = 90. Only the high bound is range-checked by hand, because it is
        // never passed through toInt16.
        const double low = toInt16(floorValue(throughText(m * 0.8) + 1) * p * 0.01);
        const double high = floorValue(requireFinite(floorValue(throughText(m * 0.9)) * p * 0.01));
        if (high < -32768 || high > 32767) throw StepFailure("overflow");
        out.zone4 = range(low, high);
    });
    skipStep([&] {
        const double low = toInt16(floorValue(throughText(m * 0.9) + 1) * p * 0.01);
        // Zone 5 ends at m · p / 100 (200 · 50 · 0.01 = 100), with no floor before the conversion.
        const double high = toInt16(m * p * 0.01);
        out.zone5 = range(low, high);
    });
    return out;
}

}  // namespace harvel::evaluation
