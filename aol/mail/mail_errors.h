#pragma once
// The client's report on the addresses of a mail that it refused: the first "AOL Child" of its
// MDI area captioned "Error", whose first "_AOL_View" holds two heading lines and then one line
// for each refused name, the name followed by one separating character, a "-" and the reason.
// Lines are those of text/text_utils.h; characters are counted as characters, not bytes.

#include <cstdint>
#include <string>

namespace idle {

// The report's lines less the two headings: 0 without an "Error" window, -2 for an empty report
// (or a window without its view).
std::int32_t CountMailErrors();

// The n-th refused name (from 1), on line n + 2: the characters before the one that precedes
// the line's first "-". "" without the window, for an n outside 1 to CountMailErrors(), and for a
// line without a "-" or with nothing before the character that precedes it.
std::string GetMailErrorName(std::int32_t n);

}  // namespace idle
