#pragma once
// Properties that the text operations and decorations must keep on any input, valid UTF-8 or
// not, checked together for the fuzz target and the randomized test.

#include <string>
#include <string_view>

namespace idle {

// Takes `data` apart into a text, a sought text, a replacement and a line number, runs the
// operations on them and checks what their results must obey. Gives the first property that
// fails, described in a line, or the empty text when all hold.
std::string CheckTextProperties(std::string_view data);

}  // namespace idle
