// The live link's rules: reading one datagram, and the reduction of a
// transmission to six steps.
#include <gtest/gtest.h>

#include <ostream>

#include "hrinput/live.h"

using namespace harvel::hrinput;

struct DatagramCase {
    const char* name;
    std::string bytes;
    Datagram::Kind kind;
    float speed, heartRate;
};
// Cases print as their names.
inline void PrintTo(const DatagramCase& c, std::ostream* os) { *os << c.name; }

class Datagrams : public ::testing::TestWithParam<DatagramCase> {};

TEST_P(Datagrams, AreSamplesEndsOrIgnored) {
    const Datagram d = readDatagram(GetParam().bytes);
    EXPECT_EQ(d.kind, GetParam().kind);
    if (d.kind == Datagram::Sample) {
        EXPECT_FLOAT_EQ(d.speed, GetParam().speed);
        EXPECT_FLOAT_EQ(d.heartRate, GetParam().heartRate);
    }
}

INSTANTIATE_TEST_SUITE_P(
    All, Datagrams,
    ::testing::Values(DatagramCase{"sample", "7.5:152", Datagram::Sample, 7.5f, 152},
                      DatagramCase{"blanks_and_line_end", " 6.2 :\t140\r\n", Datagram::Sample, 6.2f, 140},
                      DatagramCase{"trailing_text", "6.2m/s:140bpm", Datagram::Sample, 6.2f, 140},
                      DatagramCase{"half_to_even_down", "5:150.5", Datagram::Sample, 5, 150},
                      DatagramCase{"half_to_even_up", "5:151.5", Datagram::Sample, 5, 152},
                      DatagramCase{"zero_speed", "0:80", Datagram::Sample, 0, 80},
                      DatagramCase{"end", "utloggad", Datagram::End, 0, 0},
                      DatagramCase{"end_inside_text", "user utloggad now", Datagram::End, 0, 0},
                      DatagramCase{"empty", "", Datagram::Ignored, 0, 0},
                      DatagramCase{"no_colon", "7.5152", Datagram::Ignored, 0, 0},
                      // A side that does not begin with a number reads as 0.
                      DatagramCase{"not_numbers", "abc:def", Datagram::Sample, 0, 0},
                      DatagramCase{"no_speed", ":150", Datagram::Sample, 0, 150},
                      DatagramCase{"no_heart_rate", "7.5:", Datagram::Sample, 7.5f, 0},
                      DatagramCase{"word_before_number", "x7.5:y152", Datagram::Sample, 0, 0},
                      DatagramCase{"infinite_word", "inf:80", Datagram::Sample, 0, 80},
                      DatagramCase{"nan_word", "nan:80", Datagram::Sample, 0, 80},
                      DatagramCase{"beyond_single", std::string(50, '9') + ":80", Datagram::Ignored, 0, 0},
                      DatagramCase{"heart_rate_too_high", "5:99999", Datagram::Ignored, 0, 0},
                      DatagramCase{"heart_rate_negative", "5:-3", Datagram::Ignored, 0, 0},
                      DatagramCase{"64_bytes", "7.5:152" + std::string(57, ' '), Datagram::Sample, 7.5f, 152},
                      DatagramCase{"over_64_bytes", "7.5:152" + std::string(58, ' '), Datagram::TooLong, 0, 0},
                      DatagramCase{"64_kib_end", std::string(65536, 'x') + "utloggad", Datagram::TooLong, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

std::vector<std::pair<float, float>> picks(const std::vector<Sample>& sent, int* countAfter = nullptr) {
    SampleStore store;
    for (const Sample& s : sent) store.add(s);
    const auto steps = store.endTransmission();
    if (countAfter) *countAfter = store.count();
    std::vector<std::pair<float, float>> out;
    if (steps)
        for (const Sample& s : *steps) out.push_back({s.speed, s.heartRate});
    return out;
}

using Picks = std::vector<std::pair<float, float>>;

}  // namespace

TEST(LiveSteps, ElevenSamplesInAnyOrderGiveEveryOtherAfterSorting) {
    const std::vector<Sample> sent{{6.5f, 165}, {4, 140}, {9, 200}, {5.5f, 160}, {7, 175}, {4.5f, 145},
                                   {8.5f, 195}, {5, 150}, {6, 162}, {8, 190}, {7.5f, 180}};
    int count = 0;
    EXPECT_EQ(picks(sent, &count), (Picks{{4, 140}, {5, 150}, {6, 162}, {7, 175}, {8, 190}, {9, 200}}));
    EXPECT_EQ(count, 11);
}

TEST(LiveSteps, PickRuleEdges) {
    // Nine samples: k = 2, the sixth pick (row 10) is past the end: the last.
    std::vector<Sample> nine;
    for (int i = 0; i < 9; ++i) nine.push_back({float(4 + i), float(140 + i)});
    EXPECT_EQ(picks(nine), (Picks{{4, 140}, {6, 142}, {8, 144}, {10, 146}, {12, 148}, {12, 148}}));
    // Equal speeds keep the order they came in.
    EXPECT_EQ(picks({{5, 150}, {5, 151}, {4, 140}, {5, 152}, {6, 160}, {5, 153}}),
              (Picks{{4, 140}, {5, 150}, {5, 151}, {5, 152}, {5, 153}, {6, 160}}));
    // A first sample of speed 0: no series, every step is that sample.
    int count = -1;
    EXPECT_EQ(picks({{0, 80}, {5, 150}}, &count), Picks(6, {0, 80}));
    EXPECT_EQ(count, 0);
    // A speed of 0 ends the series even when samples follow; with n = 4,
    // k = 3 / 5 rounded = 1 and the picks past row 3 take row 3.
    EXPECT_EQ(picks({{5, 150}, {7, 170}, {6, 160}, {8, 180}, {0, 90}, {9, 200}}, &count),
              (Picks{{5, 150}, {6, 160}, {7, 170}, {8, 180}, {8, 180}, {8, 180}}));
    EXPECT_EQ(count, 4);
    // n = 3: k = 2 / 5 rounded = 0, every step is the slowest sample.
    EXPECT_EQ(picks({{7, 170}, {5, 150}, {6, 160}}), Picks(6, {5, 150}));
    // Heart rate 0 in the first row, or nothing sent: no steps.
    EXPECT_TRUE(picks({{5, 0}, {6, 160}}).empty());
    EXPECT_TRUE(picks({}).empty());
}

// Clearing the window or a new import empties the store but leaves its rows:
// "utloggad" then makes no steps of the earlier test's samples. The hand-over
// of an import gives its last row back, and an empty store stays empty.
TEST(LiveSteps, AnEmptiedStoreGivesNoStepsWhateverItsRowsHeld) {
    SampleStore store;
    for (const Sample& s : {Sample{5, 150}, Sample{6, 160}}) store.add(s);
    store.clear();
    EXPECT_FALSE(store.endTransmission());
    EXPECT_EQ(store.count(), 0);

    store.add({7, 170});
    store.add({6, 160});
    store.dropLast();
    EXPECT_EQ(store.count(), 1);
    const auto steps = store.endTransmission();
    ASSERT_TRUE(steps);
    for (const Sample& s : *steps) EXPECT_EQ(std::make_pair(s.speed, s.heartRate), std::make_pair(7.0f, 170.0f));
    store.dropLast();
    store.dropLast();
    EXPECT_EQ(store.count(), 0);
    EXPECT_FALSE(store.endTransmission());
}

TEST(LiveSteps, StoreHolds2001Samples) {
    SampleStore store;
    for (int i = 0; i < SampleStore::kRows; ++i) ASSERT_TRUE(store.add({1, 100}));
    EXPECT_FALSE(store.add({2, 100}));
    EXPECT_EQ(store.count(), 2001);
}
