#pragma once
// A word or text of the user's as it is echoed in a message of the command line: in double
// quotes, on one line, in bytes that a terminal shows as they are, and short.

#include <cstddef>
#include <string>
#include <string_view>

namespace idle {

// How many characters of a text a message shows before it cuts it.
inline constexpr std::size_t kQuotedChars = 60;

// `text` in double quotes: `"` and `\` escaped with a backslash; tab, CR and LF as \t, \r, \n;
// the other control characters (C0 and DEL) and every byte that begins no well-formed UTF-8
// character as \xHH; the C1 control characters (U+0080 to U+009F) as \u00HH. A text of more
// than kQuotedChars characters is cut after that many, and "..." follows the closing quote.
std::string Quoted(std::string_view text);

}  // namespace idle
