#pragma once
// The console of a program of the windowing subsystem (one that opens no console window of its
// own when it is double-clicked): started from a console, it writes there instead.

namespace idle {

// Gives the standard streams that lead nowhere (those not redirected to a file or a pipe) the
// console of the program that started this one, when it has one; output to that console is
// UTF-8 until the program exits. Without a parent console it does nothing.
void UseParentConsole();

}  // namespace idle
