// Rounding to single precision where the value must fit a Single.
#pragma once

#include <cmath>

#include "core/failure.h"

namespace harvel::evaluation {

// x rounded to single precision; a finite x beyond the single range (or a
// value that is not finite) is an overflow.
inline float toSingle(double x) {
    if (!std::isfinite(x) || std::fabs(x) > 3.4028234663852886e38) throw StepFailure("overflow");
    return static_cast<float>(x);
}

}  // namespace harvel::evaluation
