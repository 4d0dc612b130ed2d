// A small Windows program that links the library with the real platform: it looks for the
// client's chat room and prints the screen name, the room's caption and the mailbox's new mail.

#include <cstdio>

#include "idle/aol/core/chat.h"
#include "idle/aol/core/window_ops.h"
#include "idle/aol/mail/mailbox.h"
#include "idle/platform/event_pump.h"
#include "idle/platform/win32/codepage_win32.h"
#include "idle/platform/win32/desktop_win32.h"

int main() {
  idle::Win32CodePage code_page;
  idle::ScopedCodePage scoped_code_page(&code_page);
  idle::Win32Desktop desktop;
  idle::ScopedDesktop scoped(&desktop);
  idle::Win32MessageQueue queue;
  idle::AddEventSource(&queue);
  const idle::Hwnd room = idle::FindChatRoom();
  std::printf("screen name: %s\nchat room: %s\n", idle::GetUserScreenName().c_str(),
              room ? idle::GetWindowCaption(room).c_str() : "(none)");
  std::printf("new mail: %d\n", idle::CountMailPage1());
  idle::RemoveEventSource(&queue);
  return 0;
}
