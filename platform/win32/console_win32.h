#pragma once
// The console of a program of the windowing subsystem (one that opens no console window of its
// own when it is double-clicked): started from a console, it writes there instead.

namespace idle {

// Gives the standard streams that lead nowhere (those not redirected to a file or a pipe) the
// console of the program that started this one, when it has one. What the program writes in
// UTF-8 to that console, on those streams or on the console's own handles that the parent
// handed on, shows as the characters it means until the program exits. Call it before the
// first output, after std::ios_base::sync_with_stdio (which gives the C++ streams new buffers).
// Without a parent console it does nothing.
void UseParentConsole();

}  // namespace idle
