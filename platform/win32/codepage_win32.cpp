// Both ways go through UTF-16, as the system converts. No best fit: a character the code page
// does not hold becomes "?", never a look-alike ("ā" does not become "a").

#include "idle/platform/win32/codepage_win32.h"

#include <windows.h>

#include <limits>
#include <string>

namespace idle {
namespace {

std::wstring Widen(UINT code_page, std::string_view text) {
  if (text.empty() || text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    return {};
  }
  const int n = static_cast<int>(text.size());
  const int wide_size = ::MultiByteToWideChar(code_page, 0, text.data(), n, nullptr, 0);
  if (wide_size <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(wide_size), L'\0');
  ::MultiByteToWideChar(code_page, 0, text.data(), n, wide.data(), wide_size);
  return wide;
}

std::string Narrow(UINT code_page, const std::wstring& wide) {
  if (wide.empty()) return {};
  // The flags and the default character are not allowed with UTF-8 (or UTF-7).
  const bool holds_all = code_page == CP_UTF8 || code_page == CP_UTF7;
  const DWORD flags = holds_all ? 0 : WC_NO_BEST_FIT_CHARS;
  const char* fallback = holds_all ? nullptr : "?";
  const int n = static_cast<int>(wide.size());
  const int size =
      ::WideCharToMultiByte(code_page, flags, wide.data(), n, nullptr, 0, fallback, nullptr);
  if (size <= 0) return {};
  std::string out(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(code_page, flags, wide.data(), n, out.data(), size, fallback, nullptr);
  return out;
}

}  // namespace

Win32CodePage::Win32CodePage() : number_(::GetACP()) {}

std::string Win32CodePage::FromUtf8(std::string_view utf8) const {
  return Narrow(number_, Widen(CP_UTF8, utf8));
}

std::string Win32CodePage::ToUtf8(std::string_view ansi) const {
  return Narrow(CP_UTF8, Widen(number_, ansi));
}

}  // namespace idle
