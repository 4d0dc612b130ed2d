// Our headers first and <windows.h> last, since it defines many of our names as macros.

#include "idle/apps/idle/win32_entry.h"

// <windows.h> after ours, and what needs its types after it.
// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on

namespace idle {
namespace {

std::string ToUtf8(const wchar_t* text) {
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return std::string();
  std::string utf8(size, '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), size, nullptr, nullptr);
  utf8.resize(size - 1);  // without the terminating zero
  return utf8;
}

}  // namespace

std::vector<std::string> Utf8Arguments() {
  std::vector<std::string> args;
  int count = 0;
  wchar_t** words = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (words == nullptr) return args;
  for (int i = 1; i < count; ++i) args.push_back(ToUtf8(words[i]));
  ::LocalFree(words);
  return args;
}

}  // namespace idle
