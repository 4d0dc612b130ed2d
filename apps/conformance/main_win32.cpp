// The conformance table on Windows' user32 and kernel32, through the real platform: it prints
// one line "NAME<TAB>RESULT" for each case. With kOtherProcessFlag it is the second process
// that the table's cases of another process's windows and memory look at.

#include <cstdio>
#include <cstring>
#include <string>

#include "idle/apps/conformance/cases.h"
#include "idle/apps/conformance/win32_maker.h"
#include "idle/platform/win32/desktop_win32.h"

// clang-format off: last, after our headers, since it defines the message names as macros
#include <windows.h>
// clang-format on

int main(int argc, char** argv) {
  using namespace idle::conformance;
  idle::Win32Desktop desktop;
  idle::ScopedDesktop installed(&desktop);
  if (argc == 2 && std::strcmp(argv[1], kOtherProcessFlag) == 0) return RunOtherProcess();
  char program[MAX_PATH] = {};
  ::GetModuleFileNameA(nullptr, program, MAX_PATH);
  Win32Maker maker(program);
  PrintCases(maker, stdout);
  return 0;
}
