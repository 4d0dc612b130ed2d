#pragma once
// `idle --decorate NAME`: tries a chat text decoration from the shell. `args` are the words that
// follow "--decorate". With a decoration's name, reads all of `in` (UTF-8), writes the decorated
// text to `out` with nothing added, and gives 0. The line decorations (MirrorText, FlipText,
// IndentLines, DoubleLineChars, UnindentLines) take LF, CR LF and CR alike as line ends, and the
// result has the input's line ends, one for one; a line end at the end of the input closes its
// last line, as in a text file, and ends the result too. With "list", writes the names, one a
// line, and gives 0. An unknown name, or not exactly one word, writes one line to `err` and
// gives 2; a failed read or write writes one line to `err` and gives 1.

#include <iosfwd>
#include <string>
#include <vector>

namespace idle {

int RunDecorate(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                std::ostream& err);

}  // namespace idle
