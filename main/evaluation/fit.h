// Least-squares fits of one test: the lactate curve La = exp(a·x + b) and the
// heart-rate line HR = c·x + d over the steps, x being the step's speed in m/s
// (in a recovery test its time in minutes).
#pragma once

#include <optional>
#include <span>

namespace harvel::evaluation {

// One step as the fit reads it. `heartRate` is empty when the heart-rate box
// is not a number (strict reading).
struct FitStep {
    double x = 0;
    double lactate = 0;  // mmol/l
    std::optional<double> heartRate;
};

// The fitted coefficients, in double precision, and whether each half is this
// test's own. A half is not valid when one of its sums or fits failed: a
// lactate that is not positive, a heart rate that is not a number, all steps
// at one x, or an overflow. Its coefficients are then whatever the failing
// arithmetic left (see fitTest); they must not be shown as this test's result.
struct TestFit {
    double laSlope = 0;      // a
    double laIntercept = 0;  // b
    double hrSlope = 0;      // c
    double hrIntercept = 0;  // d
    bool laValid = false;
    bool hrValid = false;
};

// Fits the steps in order, with n = steps.size() entering as a whole number.
// The six sums (Σx·HR, ΣHR, Σln La·x, Σx, Σln La, Σx·x) are each formed in step
// order; a sum that fails (a lactate not above 0, a missing heart rate, an
// overflow) counts as 0. The four fits are then made in the order a, b, c, d;
// a fit that fails (n·Σx·x − Σx·Σx exactly 0, an overflow) keeps the value of
// `previous`, and the intercepts are formed with the slopes as they then stand.
// Never throws. An empty span gives `previous` with both halves not valid.
TestFit fitTest(std::span<const FitStep> steps, const TestFit& previous);

}  // namespace harvel::evaluation
