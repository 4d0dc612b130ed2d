#pragma once
// The real Windows platform installed for a scope, as a program for Windows, or a test in one,
// needs it before its first call to the platform: the system's code page, the real window and
// process functions, and the thread's message queue as a source of the event pump installed
// before it. They go in the reverse order.

#include <utility>

#include "idle/platform/codepage.h"
#include "idle/platform/desktop.h"
#include "idle/platform/win32/codepage_win32.h"
#include "idle/platform/win32/desktop_win32.h"

namespace idle {

class ScopedWin32Platform {
 public:
  // `on_quit` hears of WM_QUIT on the thread's queue.
  explicit ScopedWin32Platform(Win32MessageQueue::QuitHandler on_quit = nullptr)
      : queue_(std::move(on_quit)) {}
  ScopedWin32Platform(const ScopedWin32Platform&) = delete;
  ScopedWin32Platform& operator=(const ScopedWin32Platform&) = delete;

  Win32Desktop& desktop() { return desktop_; }
  const Win32MessageQueue& queue() const { return queue_; }

 private:
  Win32CodePage code_page_;
  ScopedCodePage scoped_code_page_{&code_page_};
  Win32Desktop desktop_;
  ScopedDesktop scoped_desktop_{&desktop_};
  Win32MessageQueue queue_;
};

}  // namespace idle
