#include <string>
#include <string_view>

#include "idle/platform/codepage.h"
#include "idle/platform/system_error.h"

// clang-format off: <windows.h> last, as in the other files here, since it defines many of our
// names as macros
#include <windows.h>
// clang-format on

namespace idle {

std::string SystemErrorText() {
  const ::DWORD error = ::GetLastError();
  char text[512];
  ::DWORD n = ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                               error, 0, text, sizeof text, nullptr);
  // The system ends its messages with a stop and a line end.
  while (n > 0 && (text[n - 1] == '\r' || text[n - 1] == '\n' || text[n - 1] == '.')) --n;
  if (n == 0) return "error " + std::to_string(error);
  return AnsiToUtf8(std::string_view(text, n));  // in the system's code page
}

}  // namespace idle
