// One column of the step grid set or read at once, for evaluation tests.
// The converted speeds are a column of their own: CalcInputs::speedsInMs.
#pragma once

#include <array>
#include <string>

#include "evaluation/evaluation.h"

namespace harvel::test {

using harvel::TestStep;

inline void fillColumn(evaluation::CalcInputs& in, std::string TestStep::*column, const std::array<std::string, 6>& texts) {
    for (std::size_t i = 0; i < texts.size(); ++i) in.steps[i].*column = texts[i];
}

inline std::array<std::string, 6> column(const evaluation::CalcInputs& in, std::string TestStep::*field) {
    std::array<std::string, 6> out;
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = in.steps[i].*field;
    return out;
}

}  // namespace harvel::test
