#pragma once
// A value of the user's as the program's messages echo it (a word of the command line, a text
// or a key of a scenario file, a file's name): in double quotes, on one line, in bytes that a
// terminal shows as they are, and short, however long the value. Every message quotes so.

#include <cstddef>
#include <string>
#include <string_view>

namespace idle {

// How many characters of a text a message shows before it cuts it.
inline constexpr std::size_t kQuotedChars = 60;
// The most bytes Quoted gives: each character shown takes at most six ("\u0085"), and a cut
// text's length follows it.
inline constexpr std::size_t kMaxQuotedBytes =
    6 * kQuotedChars + sizeof "\"...\" (18446744073709551615 bytes)";

// `text` in double quotes: `"` and `\` escaped with a backslash; tab, CR and LF as \t, \r, \n;
// the other control characters (C0 and DEL) and every byte that begins no well-formed UTF-8
// character as \xHH; the C1 control characters (U+0080 to U+009F) as \u00HH. A text of more
// than kQuotedChars characters is cut after that many, "..." ends the head inside the quotes and
// the whole text's length follows: "AAAA..." (10485760 bytes).
std::string Quoted(std::string_view text);

// A name that a message shows bare, as a scenario file's key in the path of a value or a file's
// name: as it is up to `most` bytes, and Quoted when longer.
std::string ShortName(std::string_view name, std::size_t most = kQuotedChars);

}  // namespace idle
