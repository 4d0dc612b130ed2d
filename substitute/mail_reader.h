#pragma once
// The windows in which the client shows a mail opened from one of its lists: an "AOL Child" in
// the MDI area captioned with the mail's subject, with one "RICHCNTL" that shows the sender, the
// subject and the text, and a row of icons. The seventh, "Forward", opens a "Send Now" compose
// window for the mail a moment later.

#include "idle/platform/host.h"
#include "idle/substitute/client_core.h"
#include "idle/substitute/compose.h"
#include "idle/substitute/frame.h"
#include "idle/substitute/mail_service.h"

namespace idle {

class MailReader {
 public:
  static constexpr int kIcons = 8;
  static constexpr int kForwardIcon = 7;

  MailReader(ClientCore& core, const ClientFrame& frame, Compose& compose)
      : core_(core), frame_(frame), compose_(compose) {}
  MailReader(const MailReader&) = delete;
  MailReader& operator=(const MailReader&) = delete;

  // Opens the mail's window on top of the MDI area and gives it; 0 when the area is gone.
  Hwnd Open(const MailItem& mail);

 private:
  ClientCore& core_;
  const ClientFrame& frame_;
  Compose& compose_;
};

}  // namespace idle
