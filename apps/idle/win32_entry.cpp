// Our headers first and <windows.h> last, since it defines many of our names as macros.

#include "apps/idle/win32_entry.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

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

// A standard handle that leads somewhere: a file, a pipe or a console.
bool Leads(DWORD which) {
  HANDLE handle = ::GetStdHandle(which);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
         ::GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

UINT console_output_cp = 0;  // the console's own, put back at exit

void RestoreConsoleOutputCp() {
  if (console_output_cp != 0) ::SetConsoleOutputCP(console_output_cp);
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

void UseParentConsole() {
  const bool in = Leads(STD_INPUT_HANDLE);
  const bool out = Leads(STD_OUTPUT_HANDLE);
  const bool err = Leads(STD_ERROR_HANDLE);
  if ((in && out && err) || !::AttachConsole(ATTACH_PARENT_PROCESS)) return;
  if (!in && std::freopen("CONIN$", "r", stdin) != nullptr) std::cin.clear();
  if (!out && std::freopen("CONOUT$", "w", stdout) != nullptr) std::cout.clear();
  if (!err && std::freopen("CONOUT$", "w", stderr) != nullptr) std::cerr.clear();
  if (!out || !err) {
    // The program writes UTF-8; the console shows it as such while the program runs.
    console_output_cp = ::GetConsoleOutputCP();
    if (::SetConsoleOutputCP(CP_UTF8)) std::atexit(RestoreConsoleOutputCp);
  }
}

}  // namespace idle
