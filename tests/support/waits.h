// The bound of the window tests' waits for an event (a focus change, a
// message, a list shown): generous, so a loaded machine still gets there;
// reaching it means the event never comes.
#pragma once

namespace harvel::test {

inline constexpr int kEventWaitMs = 30000;

}  // namespace harvel::test
