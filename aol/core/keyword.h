#pragma once
// The keyword box of the client's toolbar.

#include <string>

namespace idle {

// Types `keyword` (a keyword or an "aol://" link) into the keyword box, then a space, then
// Enter. Does not wait for anything to open.
void RunKeyword(const std::string& keyword);

}  // namespace idle
