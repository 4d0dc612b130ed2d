#pragma once
// The client's mailbox: an "AOL Child" in the MDI area with an "_AOL_TabControl" of three
// "_AOL_TabPage"s, "New Mail", "Old Mail" and "Sent Mail", each with the mail list of its
// folder (mail_folder.h), and the mailbox's icons. Its first icon opens the selected mail of
// the new mail, its seventh removes it, as the service allows (mail_service.h). The toolbar's
// first icon opens the mailbox while signed on. The mail stays with the client when the window
// closes: the mailbox shows it again when it opens.

#include <memory>
#include <vector>

#include "idle/platform/host.h"
#include "idle/substitute/client_core.h"
#include "idle/substitute/frame.h"
#include "idle/substitute/mail_folder.h"
#include "idle/substitute/mail_service.h"

namespace idle {

class Mailbox {
 public:
  // The most pages and the icons of the client's own layout; another layout shows fewer pages
  // (their mail stays with the client) or another count of icons.
  static constexpr int kPages = 3;
  static constexpr int kIcons = 8;
  static constexpr int kReadIcon = 1;
  static constexpr int kRemoveIcon = 7;
  static constexpr int kToolbarIcon = 1;

  Mailbox(ClientCore& core, ClientFrame& frame, const MailService& service,
          MailFolder::OpenMail open);
  Mailbox(const Mailbox&) = delete;
  Mailbox& operator=(const Mailbox&) = delete;

  // Opens the mailbox on top of the MDI area (or brings it there) and gives its window; 0 when
  // signed off or the area is gone.
  Hwnd Open();
  Hwnd window() const { return window_; }

  // The folder of page 1, 2 or 3: the new, old and sent mail.
  MailFolder& page(int n) { return *pages_[n - 1]; }
  const MailFolder& page(int n) const { return *pages_[n - 1]; }

 private:
  ClientCore& core_;
  const ClientFrame& frame_;
  const MailService& service_;
  std::vector<std::unique_ptr<MailFolder>> pages_;
  Hwnd window_ = 0;
};

}  // namespace idle
