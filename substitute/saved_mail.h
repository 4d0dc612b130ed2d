#pragma once
// The client's "Incoming/Saved Mail" window: an "AOL Child" in the MDI area with the mail list
// of its folder (mail_folder.h) directly in it, and its icons. Its first icon opens the selected
// mail, its fourth removes it, as the service allows (mail_service.h). The mail stays with the
// client when the window closes.

#include "idle/platform/host.h"
#include "idle/substitute/client_core.h"
#include "idle/substitute/frame.h"
#include "idle/substitute/mail_folder.h"
#include "idle/substitute/mail_service.h"

namespace idle {

class SavedMail {
 public:
  static constexpr const char* kCaption = "Incoming/Saved Mail";
  static constexpr int kIcons = 5;
  static constexpr int kReadIcon = 1;
  static constexpr int kRemoveIcon = 4;

  // A client whose layout counts the saved mail keeps the count in the caption up to date.
  SavedMail(ClientCore& core, const ClientFrame& frame, const MailService& service,
            MailFolder::OpenMail open);
  SavedMail(const SavedMail&) = delete;
  SavedMail& operator=(const SavedMail&) = delete;

  // Opens the window on top of the MDI area (or brings it there) and gives it; 0 when the area
  // is gone.
  Hwnd Open();
  Hwnd window() const { return window_; }
  MailFolder& folder() { return folder_; }
  const MailFolder& folder() const { return folder_; }

 private:
  ClientCore& core_;
  const ClientFrame& frame_;
  const MailService& service_;
  std::string Caption() const;

  MailFolder folder_;
  Hwnd window_ = 0;
};

}  // namespace idle
