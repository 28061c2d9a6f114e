// Per cents of later tests against the first in the history table.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "chart/recording.h"
#include "chart/surface.h"
#include "evaluation/comparison.h"
#include "evaluation/evaluation.h"
#include "support/evaluationaccess.h"

namespace harvel::evaluation {
namespace {

class ComparisonTest : public ::testing::Test {
protected:
    void compare(bool recovery) { compareTests(ev, recovery, lakta); }

    chart::RecordingBackend backend;
    chart::Surface lakta{backend};
    Evaluation ev;
    EvaluationTestAccess inner{ev};
};

TEST_F(ComparisonTest, SpeedsAreComparedInSinglePrecisionAgainstTheFirstTest) {
    struct Case {
        float first, later;
        const char* perCent;
    };
    const Case cases[] = {
        {7.0f, 7.245f, "3.4"},   // floorValue(34.99998) = 34
        {7.0f, 6.755f, "-3.5"},  // floorValue(-34.99998) = -35
        {7.0f, 7.0f, "0"},
        {5.5f, 6.875f, "25"},
        {8.0f, 4.0f, "-50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " " << c.later);
        inner.frozenCount() = 2;
        inner.historySpeeds().v200[0] = inner.historySpeeds().v2[0] = inner.historySpeeds().v4[0] = c.first;
        inner.historySpeeds().v200[1] = inner.historySpeeds().v2[1] = inner.historySpeeds().v4[1] = c.later;
        compare(false);
        EXPECT_EQ(ev.history().speedAt200Percent[0], c.perCent);
        EXPECT_EQ(ev.history().speedAt2Percent[0], c.perCent);
        EXPECT_EQ(ev.history().speedAt4Percent[0], c.perCent);
    }
}

TEST_F(ComparisonTest, EveryLaterTestAgainstTheFirstNotThePrevious) {
    inner.frozenCount() = 6;
    const float v200[] = {7.0f, 8.75f, 5.25f, 7.0f, 7.875f, 3.5f};
    const char* hr2[] = {"160", "150", "170", "160", "200", "80"};
    for (std::size_t i = 0; i < 6; ++i) {
        inner.historySpeeds().v200[i] = v200[i];
        inner.history().heartRateAt2[i] = hr2[i];
        inner.history().heartRateAt4[i] = "200";
    }
    compare(false);
    EXPECT_EQ(ev.history().speedAt200Percent, (std::array<std::string, 5>{"25", "-25", "0", "12.5", "-50"}));
    // Heart rates in double precision: -62.5 floors to -63.
    EXPECT_EQ(ev.history().heartRateAt2Percent, (std::array<std::string, 5>{"-6.3", "6.2", "0", "25", "-50"}));
    EXPECT_EQ(ev.history().heartRateAt4Percent, (std::array<std::string, 5>{"0", "0", "0", "0", "0"}));
}

TEST_F(ComparisonTest, RecoveryChangesTheSignAfterTheFloor) {
    struct Case {
        const char* first;
        const char* later;
        const char* perCent;
    };
    const Case cases[] = {
        {"160", "150", "6.3"},   // -62.5 floors to -63: a fall reads 6.3
        {"160", "170", "-6.2"},  // 62.5 floors to 62
        {"8", "7.72", "3.6"},    // -35.00000000000003 floors to -36
        {"2.5", "2.5", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.later);
        inner.frozenCount() = 2;
        HistoryTable& h = inner.history();
        for (auto* column : {&h.speedAt200, &h.speedAt2, &h.speedAt4, &h.heartRateAt2, &h.heartRateAt4,
                             &h.heartRateAt5, &h.heartRateAt10, &h.heartRateAt20}) {
            (*column)[0] = c.first;
            (*column)[1] = c.later;
        }
        compare(true);
        for (const auto* perCents : {&h.speedAt200Percent, &h.speedAt2Percent, &h.speedAt4Percent,
                                     &h.heartRateAt2Percent, &h.heartRateAt4Percent, &h.heartRateAt5Percent,
                                     &h.heartRateAt10Percent, &h.heartRateAt20Percent})
            EXPECT_EQ((*perCents)[0], c.perCent);
    }
}

TEST_F(ComparisonTest, APerCentWithoutItsValuesStaysEmpty) {
    // Stale per cents of an earlier comparison.
    HistoryTable& h = inner.history();
    for (auto* perCents : {&h.speedAt200Percent, &h.speedAt2Percent, &h.speedAt4Percent, &h.heartRateAt2Percent,
                           &h.heartRateAt4Percent, &h.heartRateAt5Percent, &h.heartRateAt10Percent,
                           &h.heartRateAt20Percent})
        perCents->fill("9.9");
    inner.frozenCount() = 3;
    // Test 1 is heart-rate only (no V2, V4, Hr2, Hr4); test 2 has everything.
    inner.historySpeeds().v200 = {7.0f, 8.75f, 8.75f};
    inner.historySpeeds().v2 = {5.0f, std::nullopt, 6.25f};
    inner.historySpeeds().v4 = {6.0f, std::nullopt, 7.5f};
    inner.history().heartRateAt2 = {"160", "", "176"};
    inner.history().heartRateAt4 = {"0", "", "190"};  // a first value of 0 gives no per cent
    compare(false);
    EXPECT_EQ(ev.history().speedAt200Percent[0], "25");
    EXPECT_EQ(ev.history().speedAt2Percent[0], "");
    EXPECT_EQ(ev.history().speedAt4Percent[0], "");
    EXPECT_EQ(ev.history().heartRateAt2Percent[0], "");  // not -100
    EXPECT_EQ(ev.history().heartRateAt4Percent[0], "");
    EXPECT_EQ(ev.history().speedAt2Percent[1], "25");
    EXPECT_EQ(ev.history().speedAt4Percent[1], "25");
    EXPECT_EQ(ev.history().heartRateAt2Percent[1], "10");
    EXPECT_EQ(ev.history().heartRateAt4Percent[1], "");
    for (const auto* recoveryOnly : {&h.heartRateAt5Percent, &h.heartRateAt10Percent, &h.heartRateAt20Percent}) {
        EXPECT_EQ((*recoveryOnly)[1], "");  // the speed test just compared has no recovery values
        EXPECT_EQ((*recoveryOnly)[2], "9.9");  // beyond the compared tests nothing is written
    }
    EXPECT_EQ(ev.history().speedAt200Percent[2], "9.9");

    // A first test without V200.
    inner.historySpeeds().v200[0] = std::nullopt;
    compare(false);
    EXPECT_EQ(ev.history().speedAt200Percent[0], "");
    EXPECT_EQ(ev.history().speedAt200Percent[1], "");
}

// A speed test after recovery tests: its comparison writes the speed and
// heart-rate per cents of every test and leaves the earlier tests' per cents
// at 5, 10 and 20 minutes (the recovery comparison's) as they are.
TEST_F(ComparisonTest, ASpeedTestKeepsTheEarlierTestsRecoveryPerCents) {
    HistoryTable& h = inner.history();
    inner.frozenCount() = 2;
    for (auto* column : {&h.speedAt200, &h.speedAt2, &h.speedAt4, &h.heartRateAt2, &h.heartRateAt4, &h.heartRateAt5,
                         &h.heartRateAt10, &h.heartRateAt20})
        *column = {"160", "150"};
    compare(true);
    EXPECT_EQ(h.heartRateAt5Percent[0], "6.3");
    h.heartRateAt5Percent[1] = h.heartRateAt10Percent[1] = h.heartRateAt20Percent[1] = "7.7";  // of an earlier series

    // The third test, a speed test, has no values at 5, 10 and 20 minutes.
    inner.frozenCount() = 3;
    inner.historySpeeds().v200 = {7.0f, 7.0f, 8.75f};
    h.heartRateAt2[2] = "176";
    h.heartRateAt5[2] = h.heartRateAt10[2] = h.heartRateAt20[2] = "";
    compare(false);
    EXPECT_EQ(h.speedAt200Percent[1], "25");
    EXPECT_EQ(h.heartRateAt2Percent[1], "10");
    for (const auto* recoveryOnly : {&h.heartRateAt5Percent, &h.heartRateAt10Percent, &h.heartRateAt20Percent}) {
        EXPECT_EQ((*recoveryOnly)[0], "6.3");
        EXPECT_EQ((*recoveryOnly)[1], "");
    }
}

TEST_F(ComparisonTest, OneTestWritesNothingButSetsThePen) {
    lakta.setDrawWidth(3);
    lakta.setDrawStyle(2);
    inner.history().speedAt200Percent[0] = "5";
    for (std::int16_t count : {0, 1}) {
        inner.frozenCount() = count;
        inner.historySpeeds().v200 = {7.0f, 8.0f};
        compare(false);
        EXPECT_EQ(ev.history().speedAt200Percent[0], "5");
        EXPECT_EQ(lakta.drawWidth(), 1);
        EXPECT_EQ(lakta.drawStyle(), 0);
    }
    EXPECT_TRUE(backend.log().empty());  // nothing is drawn
    // A count beyond the table's rows writes the five per-cent rows only.
    inner.frozenCount() = 7;
    inner.historySpeeds().v200.fill(7.0f);
    compare(false);
    EXPECT_EQ(ev.history().speedAt200Percent[4], "0");
}

}  // namespace
}  // namespace harvel::evaluation
