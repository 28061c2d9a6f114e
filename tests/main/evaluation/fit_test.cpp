// The fits and the threshold texts as pure functions.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "evaluation/fit.h"
#include "evaluation/thresholds.h"

namespace harvel::evaluation {
namespace {

// Builds three steps that lie exactly on the curve and the line: ln La is 0.5 x - 3 and HR is 20 x
// + 40. Because they fit exactly, the fit should give these coefficients back with no residual
// error.
std::vector<FitStep> exactSteps() {
    // La = exp(0.5 x - 3), HR = 20 x + 40 at x = 6, 7, 8.
    std::vector<FitStep> steps;
    for (double x : {6.0, 7.0, 8.0}) steps.push_back({x, std::exp(0.5 * x - 3), 20 * x + 40});
    return steps;
}

TEST(FitTest, RecoversAnExactCurveAndLine) {
    // Passing {} as the previous fit uses a default TestFit. The lactate half is checked against
    // 0.5 and -3, so fitTest fits ln La, not La, as a line in the speed.
    const TestFit fit = fitTest(exactSteps(), {});
    EXPECT_NEAR(fit.laSlope, 0.5, 1e-12);
    EXPECT_NEAR(fit.laIntercept, -3, 1e-12);
    EXPECT_NEAR(fit.hrSlope, 20, 1e-12);
    EXPECT_NEAR(fit.hrIntercept, 40, 1e-12);
    EXPECT_TRUE(fit.laValid);
    EXPECT_TRUE(fit.hrValid);
}

TEST(FitTest, LactateNotAbovePositiveGivesTheFlatCurveAndNoValidLactateHalf) {
    // The logarithm of zero or of a negative lactate is undefined, so one such step zeroes the
    // whole lactate half and marks it invalid. The heart-rate line is still fitted from the same
    // three steps.
    for (double bad : {0.0, -1.0}) {
        auto steps = exactSteps();
        steps[1].lactate = bad;
        const TestFit fit = fitTest(steps, {});
        EXPECT_EQ(fit.laSlope, 0);
        EXPECT_EQ(fit.laIntercept, 0);
        EXPECT_FALSE(fit.laValid);
        EXPECT_TRUE(fit.hrValid);
        EXPECT_NEAR(fit.hrSlope, 20, 1e-12);
    }
}

TEST(FitTest, MissingHeartRateGivesALineAtZero) {
    auto steps = exactSteps();
    // A missing heart rate in any single step drops the whole heart-rate line, even though the
    // lactate half still has all three points.
    steps[2].heartRate.reset();
    const TestFit fit = fitTest(steps, {});
    EXPECT_EQ(fit.hrSlope, 0);
    EXPECT_EQ(fit.hrIntercept, 0);
    EXPECT_FALSE(fit.hrValid);
    EXPECT_TRUE(fit.laValid);
}

TEST(FitTest, EqualSpeedsKeepThePreviousSlopes) {
    // All three speeds are 7, so the speeds have no spread and no slope can be computed. fitTest
    // then takes the slopes from the previous fit instead of dividing by zero.
    std::vector<FitStep> steps{{7, 2, 150.0}, {7, 3, 160.0}, {7, 4, 170.0}};
    TestFit previous;
    previous.laSlope = 0.25;
    previous.hrSlope = 10;
    const TestFit fit = fitTest(steps, previous);
    EXPECT_EQ(fit.laSlope, 0.25);
    EXPECT_EQ(fit.hrSlope, 10);
    // The intercepts are formed with the kept slopes.
    EXPECT_NEAR(fit.hrIntercept, 160 - 10 * 7, 1e-12);
    EXPECT_FALSE(fit.laValid);
    EXPECT_FALSE(fit.hrValid);
}

TEST(FitTest, OverflowAndNoStepsGiveNoValidHalf) {
    // With speeds near 1e300, their squares overflow a double. The test requires both halves to be
    // invalid and the stored numbers to stay finite.
    std::vector<FitStep> huge{{1e300, 2, 150.0}, {2e300, 3, 160.0}, {3e300, 4, 170.0}};
    const TestFit fit = fitTest(huge, {});
    EXPECT_FALSE(fit.laValid);
    EXPECT_FALSE(fit.hrValid);
    EXPECT_TRUE(std::isfinite(fit.laSlope) && std::isfinite(fit.hrIntercept));

    const TestFit none = fitTest({}, {});
    EXPECT_FALSE(none.laValid || none.hrValid);
}

TEST(ThresholdsTest, FromAKnownFit) {
    TestFit fit;
    fit.laSlope = 0.5;
    fit.laIntercept = -3;  // La = 4 at x = (ln 4 + 3) / 0.5
    fit.hrSlope = 20;
    fit.hrIntercept = 40;  // 200 b/min at 8 m/s
    fit.laValid = fit.hrValid = true;
    // Heart rates are rounded to the nearest whole number, not cut. That is why 187.7 gives 188
    // and 215.45 gives 215.
    const Thresholds t = computeThresholds(fit);
    ASSERT_TRUE(t.v200 && t.v4 && t.v2 && t.hr4 && t.hr2);
    EXPECT_EQ(*t.v200, 8.0f);
    EXPECT_EQ(*t.v4, static_cast<float>((std::log(4.0) + 3) / 0.5));
    EXPECT_EQ(*t.hr4, 215);  // 40 + 20 * 8.772589 = 215.45
    EXPECT_EQ(*t.hr2, 188);                                          // 40 + 20 * 7.386294 = 187.7
}

TEST(ThresholdsTest, ZeroSlopesAndInvalidHalvesGiveNothing) {
    TestFit fit;
    // A default TestFit has zero slopes. The valid flags alone are not enough, because solving for
    // a speed needs a nonzero slope.
    fit.laValid = fit.hrValid = true;  // a flat curve and a flat line
    const Thresholds flat = computeThresholds(fit);
    EXPECT_FALSE(flat.v200 || flat.v4 || flat.v2 || flat.hr4 || flat.hr2);

    TestFit invalid;
    invalid.laSlope = 0.5;
    invalid.hrSlope = 20;
    // Here the slopes are nonzero, but the flags keep their default false, so no threshold is
    // produced.
    const Thresholds none = computeThresholds(invalid);
    EXPECT_FALSE(none.v200 || none.v4 || none.hr4);
}

TEST(ThresholdsTest, HeartRateOverflowGivesNoHeartRate) {
    // The fields run laSlope, laIntercept, hrSlope, hrIntercept, laValid, hrValid. With V4 near
    // 4.4e12, HR4 = 40 + 20 V4 is about 8.8e13, too large for a heart rate, so V4 is kept but HR4
    // is dropped.
    TestFit fit{1e-12, -3, 20, 40, true, true};  // V4 about 4e12 m/s
    const Thresholds t = computeThresholds(fit);
    EXPECT_TRUE(t.v4.has_value());
    EXPECT_FALSE(t.hr4.has_value());
}

struct SpeedCase {
    const char* discipline;
    float v;
    const char* text;  // nullptr: no text
};

TEST(SpeedTextTest, EachDisciplinesUnit) {
    // The expected texts match v × 3.6 for Endur (one or two decimals, with a trailing zero
    // dropped) and v × 60 for Rid. For Galopp they match 200 / v: 7 gives 28.57, shown as 28.6.
    // Zero speeds and unknown disciplines give no text.
    const SpeedCase cases[] = {
        {"Trav", 8.0f, "2:04"},  // t in single precision: 2.08333325 min
        {"Trav", 7.0f, "2:22"},
        {"Trav", 5.5f, "3:01"},
        {"Trav", 6.66f, "2:30"},
        {"Trav", 1.6f, "10:25"},
        {"Endur", 7.0f, "25.2"},
        {"Endur", 7.011f, "25.24"},
        {"Rid", 7.0f, "420"},
        {"Rid", 8.41f, "504.6"},
        {"Galopp", 7.0f, "28.6"},
        {"Galopp", 14.1f, "14.2"},
        {"Trav", 0.0f, nullptr},
        {"Galopp", 0.0f, nullptr},
        {"Endur", 1e6f, nullptr},  // beyond the 16-bit rounding
        {"trav", 8.0f, nullptr},   // compared exactly
        {"Recovery", 8.0f, nullptr},
        {"", 8.0f, nullptr},
    };
    for (const SpeedCase& c : cases) {
        // SCOPED_TRACE labels any failure with its discipline and speed, since one loop covers
        // every row.
        SCOPED_TRACE(std::string(c.discipline) + " " + std::to_string(c.v));
        const auto text = speedText(c.discipline, c.v);
        if (c.text) {
            ASSERT_TRUE(text.has_value());
            EXPECT_EQ(*text, c.text);
        } else {
            EXPECT_FALSE(text.has_value());
        }
    }
}

// The seconds of a trotter's pace always take two digits, one leading zero
// below ten and none from ten on; they are cut, never rounded up, so they
// never reach 60. The minutes come from t in single precision: 3.33333349 m/s
// is 4.99999976 min in double precision but 5 min as a Single.
TEST(SpeedTextTest, TravSecondsAtTheirBoundaries) {
    const SpeedCase cases[] = {
        {"Trav", 8.33f, "2:00"},  // 2:00.05
        {"Trav", 7.75f, "2:09"},  // 2:09.03
        {"Trav", 7.69f, "2:10"},  // 2:10.04
        {"Trav", 7.63f, "2:11"},  // 2:11.06
        {"Trav", 8.40f, "1:59"},  // 1:59.05
        {"Trav", 8.34f, "1:59"},  // 1:59.90
        {"Trav", 14.28f, "1:10"},
        {"Trav", 1.64f, "10:09"},
        {"Trav", 3.33333349f, "5:00"},
    };
    for (const SpeedCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.v));
        EXPECT_EQ(speedText(c.discipline, c.v), std::optional<std::string>(c.text));
    }
}

TEST(RecoveryTextTest, TwoDecimalLactatesAndWholeHeartRates) {
    // At time t the lactate is exp(ln 3.25 - 0.1 t). At t = 10 that is 3.25 × e^-1 = 1.1956, shown
    // as 1.2 once the trailing zero is dropped. The heart rate is 160 - 3 t, so t = 5 gives 145.
    TestFit fit{-0.1, std::log(3.25), -3, 160, true, true};
    EXPECT_EQ(recoveryLactateText(fit, 0), "3.25");
    EXPECT_EQ(recoveryLactateText(fit, 10), "1.2");   // 1.1956
    EXPECT_EQ(recoveryHeartRateText(fit, 0), "160");
    EXPECT_EQ(recoveryHeartRateText(fit, 5), "145");
    TestFit high{0, std::log(400.0), 0, 1e6, true, true};
    EXPECT_FALSE(recoveryLactateText(high, 0).has_value());  // 40000 hundredths overflow
    // A heart rate of 1e6 is likewise out of range, so it gives no text.
    EXPECT_FALSE(recoveryHeartRateText(high, 0).has_value());
}

}  // namespace
}  // namespace harvel::evaluation
