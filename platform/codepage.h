#pragma once
// Conversion between the program's UTF-8 text and the ANSI code page that the platform's "A"
// functions speak. The platform's call layer converts at every call; beyond it, these serve
// what meets the client's own text, which is kept in the code page: the simulated desktop's
// views, the viewer, the rehearsal's transcript and tests.
//
// The code page is a backend installed for the process like the others (ScopedCodePage): on
// Windows the system's ANSI code page, converted by the system's functions (platform/win32);
// until one is installed, and on the simulated desktop, code page 1252.

#include <cstddef>
#include <string>
#include <string_view>

#include "idle/platform/installed.h"

namespace idle {

class CodePage {
 public:
  virtual ~CodePage() = default;
  // The code page's number, as GetACP gives it.
  virtual unsigned Number() const = 0;
  // UTF-8 to the code page. A character the code page cannot hold, and a byte that is not
  // valid UTF-8, becomes "?".
  virtual std::string FromUtf8(std::string_view utf8) const = 0;
  virtual std::string ToUtf8(std::string_view ansi) const = 0;
};

// Code page 1252, converted here. The five bytes it leaves undefined (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) map to the C1 controls of the same number, as Windows does.
class CodePage1252 final : public CodePage {
 public:
  unsigned Number() const override { return 1252; }
  std::string FromUtf8(std::string_view utf8) const override;
  std::string ToUtf8(std::string_view ansi) const override;
};

// No byte of any ANSI code page becomes more than this many bytes of UTF-8 (a character of two
// bytes or more becomes at most as many), so that a length in the code page times this bounds
// the length of the same text in UTF-8.
constexpr int kMaxUtf8BytesPerAnsiByte = 3;

// The installed code page, or code page 1252 when none is.
const CodePage& ProgramCodePage();

// Installs `code_page` for its lifetime and puts the one before back afterwards.
class ScopedCodePage : public ScopedInstall<CodePage> {
 public:
  using ScopedInstall::ScopedInstall;
};

// The same conversions in the program's code page.
std::string Utf8ToAnsi(std::string_view utf8);
std::string AnsiToUtf8(std::string_view ansi);

// How many characters of `utf8` the program's code page cannot hold, each of which Utf8ToAnsi
// makes "?" (a byte that is not valid UTF-8 counts as one).
std::size_t CharsOutsideCodePage(std::string_view utf8);

// The code point of the UTF-8 character that begins at byte `i` of `s` (i < s.size()), and `i`
// moved past it; -1 for a byte that begins no well-formed character (no overlong form, no
// surrogate, nothing above U+10FFFF), and `i` moved past that byte alone.
long DecodeUtf8(std::string_view s, std::size_t& i);

// UTF-16, as Windows' W functions give text, to code page 1252: what the A functions give for
// the same text. A character the code page cannot hold, and a lone surrogate, becomes "?".
std::string Utf16ToAnsi(std::u16string_view utf16);

}  // namespace idle
