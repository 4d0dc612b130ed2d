#pragma once
// What main needs on Windows beyond the standard library: the program's arguments in UTF-8.

#include <string>
#include <vector>

namespace idle {

// The arguments after the program's name, from the command line as typed (UTF-16), in UTF-8.
std::vector<std::string> Utf8Arguments();

}  // namespace idle
