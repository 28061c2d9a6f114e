// The fixed thresholds of a fitted test and how the history table shows them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "evaluation/fit.h"

namespace harvel::evaluation {

// The thresholds of one fit. Each is empty when it cannot be computed from
// this test: its half of the fit is not valid, a slope is 0, or the value
// overflows its type.
struct Thresholds {
    std::optional<float> v200;       // speed at 200 b/min, m/s (single precision)
    std::optional<float> v4, v2;     // speed at 4 and at 2 mmol/l
    std::optional<std::int16_t> hr4, hr2;  // heart rate at v4 and at v2, whole b/min
};

// V200 = (200 − d) / c, V4 = (ln 4 − b) / a, V2 = (ln 2 − b) / a in double
// precision, stored in single precision; Hr4 = toInt16(d + V4 · c) and
// Hr2 = toInt16(d + V2 · c) with the single-precision speeds. Never throws.
Thresholds computeThresholds(const TestFit& fit);

// Text of a speed v (m/s) in the unit of a discipline, compared exactly:
//   "Trav"   m:ss per km: t = 60 / (v · 3.6) in single precision, seconds
//            truncated, below 10 with a leading "0" (8 m/s gives "2:04");
//   "Endur"  km/h, toInt16(100 · v · 3.6) / 100 (7 m/s gives "25.2");
//   "Rid"    m/min, toInt16(10 · v · 60) / 10 (7 m/s gives "420");
//   "Galopp" s/200 m, toInt16(1 / v · 10 · 200) / 10 (7 m/s gives "28.6").
// Empty for any other word and where the arithmetic fails (v = 0, overflow).
std::optional<std::string> speedText(std::string_view discipline, float v);

// Recovery read-outs at t minutes: the lactate toInt16(100 · exp(b + t · a)) / 100
// as its default text (at most two decimals), and the heart rate
// toInt16(d + t · c) as a whole number. Empty where the value overflows.
std::optional<std::string> recoveryLactateText(const TestFit& fit, double t);
std::optional<std::string> recoveryHeartRateText(const TestFit& fit, double t);

}  // namespace harvel::evaluation
