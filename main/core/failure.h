// The two failure modes of the window's procedures.
//
// A procedure either ends at its first failing step ("exit" mode: let the
// StepFailure propagate to the procedure's own boundary and stop there), or
// skips the failing step and goes on ("skip" mode: run each step through
// skipStep). A StepFailure never reaches the user.
#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>

namespace harvel {

class StepFailure : public std::runtime_error {
public:
    explicit StepFailure(const char* what = "step failed") : std::runtime_error(what) {}
};

// Runs one step; a StepFailure inside it is swallowed. Returns false when the
// step failed.
template <class F>
bool skipStep(F&& step) {
    try {
        step();
        return true;
    } catch (const StepFailure&) {
        return false;
    }
}

// Runs a whole procedure in exit mode: the first failure ends it silently.
template <class F>
bool exitOnFailure(F&& body) {
    return skipStep(static_cast<F&&>(body));
}

// Runs one step for its value; empty when the step failed.
template <class F>
auto attempt(F&& step) -> std::optional<decltype(step())> {
    try {
        return step();
    } catch (const StepFailure&) {
        return std::nullopt;
    }
}

// Element i of a fixed table; an index beyond it is a failure of the
// statement that needs it.
template <class Array>
auto& checkedElement(Array& table, int i) {
    if (i < 0 || static_cast<std::size_t>(i) >= table.size()) throw StepFailure("subscript out of range");
    return table[static_cast<std::size_t>(i)];
}

}  // namespace harvel
