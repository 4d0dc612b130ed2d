// Why a call failed, on Windows: GetLastError's message, in UTF-8.

#include <string>
#include <string_view>

#include "apps/idle/step_watch.h"
#include "platform/codepage.h"

// clang-format off: <windows.h> last, since it defines many of our names as macros
#include <windows.h>
// clang-format on

namespace idle {

std::string SystemReason() {
  const ::DWORD error = ::GetLastError();
  char text[512];
  ::DWORD n = ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                               error, 0, text, sizeof text, nullptr);
  // The system ends its messages with a stop and a line end.
  while (n > 0 && (text[n - 1] == '\r' || text[n - 1] == '\n' || text[n - 1] == '.')) --n;
  if (n == 0) return "error " + std::to_string(error);
  return AnsiToUtf8(std::string_view(text, n));
}

}  // namespace idle
