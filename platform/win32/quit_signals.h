// SIGTERM, SIGINT and SIGHUP end the program in every state. The first of them asks the main window to
// close, as its close box does, at the next message pump. The same signal again within a second
// is the same request (`timeout` sends SIGTERM to the program and then to its process group). If
// the program has not ended a few seconds later (it is busy elsewhere, or has no window to
// close), or another such signal comes after that second, the signal's default action ends the
// process at once.
#pragma once

namespace layer::win32 {

constexpr unsigned kQuitGraceSeconds = 5;
constexpr long long kRepeatWindowNanoseconds = 1'000'000'000;

// Installed by the layer's main() before the program starts; SDL then keeps its own handlers out.
void installQuitSignals();
// True once for a signal that asked for a quit and has not been taken yet.
bool takeQuitSignal();

}  // namespace layer::win32
