#pragma once
// The system's ANSI code page, the one the "A" functions of Windows speak, converted by the
// system's own functions (MultiByteToWideChar and WideCharToMultiByte). A program for Windows
// installs one (ScopedCodePage) before it makes its first call to the platform.

#include "idle/platform/codepage.h"

namespace idle {

class Win32CodePage final : public CodePage {
 public:
  // The code page GetACP gives.
  Win32CodePage();
  // Another code page of the system's, by number.
  explicit Win32CodePage(unsigned number) : number_(number) {}

  unsigned Number() const override { return number_; }
  // In a code page that holds every character (UTF-8), bytes that are not valid UTF-8 become
  // U+FFFD rather than "?".
  std::string FromUtf8(std::string_view utf8) const override;
  std::string ToUtf8(std::string_view ansi) const override;

 private:
  unsigned number_;
};

}  // namespace idle
