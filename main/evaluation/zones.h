// The five heart-rate training zones of a maximum heart rate, and the recovery
// ranges of the two top zones at a percentage.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace harvel::evaluation {

// The maximum heart rate of the "Max Hr" box: the leading number of the text
// rounded halves-to-even (185.5 gives 186, an empty box 0). Empty when the
// value does not fit 16 bits: such a box gives no zones.
std::optional<std::int16_t> maxHeartRateOf(std::string_view text);

// Whether the box shows no maximum at all (empty or one blank): the zone
// labels are then empty.
bool noMaxHeartRate(std::string_view text);

// Zones 1..5 of maximum m (50-60, 61-70, 71-80, 81-90, 91-100 per cent), each
// as " low-high" (the low bound with its sign place). Each bound is the floor
// of the product after rounding it to 15 significant digits, so 170 · 0.7
// counts as 119; each low bound is one above the zone below. For 200:
// " 100-120", " 121-140", " 141-160", " 161-180", " 181-200".
std::array<std::string, 5> zoneTexts(std::int16_t m);

// The ranges of zones 4 and 5 at p per cent of maximum m: low bounds rounded
// halves-to-even, the high bound of zone 4 cut, that of zone 5 rounded
// (m 200, p 50: " 80-90" and " 90-100"). A range whose bounds leave 16 bits
// is empty.
struct RecoveryRanges {
    std::string zone4, zone5;
};
RecoveryRanges recoveryRanges(std::int16_t m, double p);

}  // namespace harvel::evaluation
