#pragma once
// What main needs on Windows beyond the standard library: the program's arguments in UTF-8, and
// a console for the commands that print. idle.exe is a program of the windowing subsystem, so
// that a double click shows the panel without a console window; started from a console, it
// writes to that console instead.

#include <string>
#include <vector>

namespace idle {

// The arguments after the program's name, from the command line as typed (UTF-16), in UTF-8.
std::vector<std::string> Utf8Arguments();

// Gives the standard streams that lead nowhere (those not redirected to a file or a pipe) the
// console of the program that started this one, when it has one; output to that console is
// UTF-8 until the program exits. Without a parent console it does nothing.
void UseParentConsole();

}  // namespace idle
