// Heart-rate zones of a maximum heart rate and the recovery ranges.
#include <array>
#include <string>

#include <gtest/gtest.h>

#include "evaluation/zones.h"

namespace harvel::evaluation {
namespace {

using Zones = std::array<std::string, 5>;

// The first zone starts at half the maximum, each zone's top is 60, 70, 80, 90 and 100 per cent of
// it cut down (186 · 0.6 = 111.6 gives 111), and each later zone starts one above the zone
// before's top.
TEST(Zones, BoundsOfSeveralMaximumRates) {
    struct Case {
        const char* text;
        std::int16_t maxHr;
        Zones zones;
    };
    const Case cases[] = {
        {"200", 200, {" 100-120", " 121-140", " 141-160", " 161-180", " 181-200"}},
        // 170 · 0.7 lies a hair below 119 and counts as 119.
        {"170", 170, {" 85-102", " 103-119", " 120-136", " 137-153", " 154-170"}},
        {"185.5", 186, {" 93-111", " 112-130", " 131-148", " 149-167", " 168-186"}},  // halves to even
        {"184.5", 184, {" 92-110", " 111-128", " 129-147", " 148-165", " 166-184"}},
        {"220 b/min", 220, {" 110-132", " 133-154", " 155-176", " 177-198", " 199-220"}},
        {"abc", 0, {" 0-0", " 1-0", " 1-0", " 1-0", " 1-0"}},
        {"0", 0, {" 0-0", " 1-0", " 1-0", " 1-0", " 1-0"}},
        {"-10", -10, {"-5--6", "-5--7", "-6--8", "-7--9", "-8--10"}},
    };
    // Every text here counts as a typed maximum, even "abc" and "0". Trailing words are ignored
    // and halves go to the even neighbour.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(maxHeartRateOf(c.text), c.maxHr);
        EXPECT_EQ(zoneTexts(c.maxHr), c.zones);
        EXPECT_FALSE(noMaxHeartRate(c.text));
    }
}

// Only an empty box or a single blank means no maximum. The rounded value must fit 16 bits:
// 32767.4 gives 32767, but 32767.5 rounds to 32768 and is refused.
TEST(Zones, AnEmptyBoxOrOneBeyondSixteenBitsGivesNoZones) {
    EXPECT_TRUE(noMaxHeartRate(""));
    EXPECT_TRUE(noMaxHeartRate(" "));
    EXPECT_FALSE(noMaxHeartRate("  "));
    EXPECT_EQ(maxHeartRateOf(""), 0);
    EXPECT_EQ(maxHeartRateOf("32767.4"), 32767);
    EXPECT_EQ(maxHeartRateOf("-32768"), -32768);
    for (const char* text : {"32767.5", "40000", "-32769", "1e300"}) EXPECT_EQ(maxHeartRateOf(text), std::nullopt) << text;
    // The largest maximum still has zones.
    EXPECT_EQ(zoneTexts(32767)[4], " 29491-32767");
    EXPECT_EQ(zoneTexts(-32768)[0], "-16384--19661");
}

// The percentage scales the bounds of zones 4 and 5, with halves to even. For 170 at 65 per cent,
// 137–153 becomes 89.05–99.45 and reads 89–99. At 17000 per cent, zone 5's top of 200 · 170 =
// 34000 passes 32767, so that range is empty.
TEST(Zones, RecoveryRangesOfTheTopZones) {
    struct Case {
        std::int16_t maxHr;
        double percent;
        const char* zone4;
        const char* zone5;
    };
    const Case cases[] = {
        {200, 50, " 80-90", " 90-100"},    // 80.5 and 90.5 go to the even neighbours
        {170, 65, " 89-99", " 100-110"},   // 99.45 cut, 110.5 to 110
        {200, 100, " 161-180", " 181-200"},
        {0, 50, " 0-0", " 0-0"},           // no maximum typed
        {200, 0, " 0-0", " 0-0"},
        {200, 1e6, "", ""},                // beyond 16 bits: refused
        {200, 17000, " 27370-30600", ""},  // only zone 5 leaves 16 bits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.maxHr << " " << c.percent);
        const RecoveryRanges r = recoveryRanges(c.maxHr, c.percent);
        EXPECT_EQ(r.zone4, c.zone4);
        EXPECT_EQ(r.zone5, c.zone5);
    }
}

}  // namespace
}  // namespace harvel::evaluation
