// Our headers first and <windows.h> last, since it defines many of our names as macros.

#include "platform/win32/console_win32.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

// <windows.h> after ours.
// clang-format off
#include <windows.h>
// clang-format on

namespace idle {
namespace {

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
