// The bound of every test's wait for an event (a focus change, a message, a
// page shown, a server's answer): generous, so a loaded machine still gets
// there (a page the engine shows in a second on a quiet machine takes half a
// minute under load); reaching it means the event never comes. A wait ends
// as soon as its event comes, so the bound costs nothing when all is well.
#pragma once

namespace harvel::test {

inline constexpr int kEventWaitMs = 120000;

}  // namespace harvel::test
