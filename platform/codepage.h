#pragma once
// Conversion between the program's UTF-8 text and the ANSI code page (1252) that the platform's
// "A" functions speak. The platform's call layer converts at every call; beyond it, these serve
// what meets the client's own text, which is kept in the code page: the simulated desktop's
// views, the viewer, the rehearsal's transcript and tests.

#include <string>
#include <string_view>

namespace idle {

// UTF-8 to code page 1252. A character the code page cannot hold, and a byte that is not valid
// UTF-8, becomes "?".
std::string Utf8ToAnsi(std::string_view utf8);

// Code page 1252 to UTF-8. The five bytes the code page leaves undefined (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) map to the C1 controls of the same number, as Windows does.
std::string AnsiToUtf8(std::string_view ansi);

// UTF-16, as Windows' W functions give text, to code page 1252: what the A functions give for
// the same text. A character the code page cannot hold, and a lone surrogate, becomes "?".
std::string Utf16ToAnsi(std::u16string_view utf16);

}  // namespace idle
