#pragma once
// The client's compose windows, "AOL Child"s in the MDI area: the address line, the copy line
// and the subject line ("_AOL_Edit"), the message ("RICHCNTL"), an "_AOL_Combobox" (the font
// size), an "_AOL_Fontcombo" and a row of icons. The toolbar's second icon opens a new "Write
// Mail" window, whose fourteenth icon sends; an open mail's forward opens a "Send Now" window
// (a static "Send Now" beside its send icon, the twelfth), its subject the mail's after "Fwd: ".
//
// Sending asks the service, which answers a moment later: when it takes every address, the mail
// goes to them, is recorded, joins the mailbox's sent mail and its window closes; when it
// refuses any, the client opens its "Error" report and the window stays. While a mail is on its
// way its window's send icon does nothing. Closing a "Write Mail" window that has not sent asks
// with a question (Dialogs::Ask): yes sends, no closes it, cancel keeps it.

#include <map>
#include <optional>
#include <string>

#include "idle/platform/host.h"
#include "idle/substitute/client_core.h"
#include "idle/substitute/dialogs.h"
#include "idle/substitute/frame.h"
#include "idle/substitute/mail_errors.h"
#include "idle/substitute/mail_service.h"
#include "idle/substitute/mailbox.h"

namespace idle {

// A compose window as a scenario opens it at the start: a "Write Mail", or a "Send Now" that
// forwards the mail of the subject `forwards` (captioned "Fwd: " and that subject, which its
// subject line holds unless `subject` says otherwise), with what its boxes hold.
struct ComposeSetup {
  std::string forwards = "";  // a "Send Now" window's only
  std::string to = "";
  std::string copy_to = "";
  std::optional<std::string> subject = std::nullopt;  // none: "" or "Fwd: " and `forwards`
  std::string message = "";
  bool operator==(const ComposeSetup&) const = default;
};

class Compose {
 public:
  // The delay between the icon that asks for a compose window and the window.
  static constexpr double kOpenDelay = 0.3;
  // The delay between the send icon and the service's answer.
  static constexpr double kSendDelay = 0.5;
  static constexpr int kToolbarIcon = 2;
  static constexpr int kWriteMailIcons = 16;
  static constexpr int kWriteMailSendIcon = 14;
  static constexpr int kSendNowIcons = 14;
  static constexpr int kSendNowSendIcon = 12;
  static constexpr const char* kWriteMailCaption = "Write Mail";
  static constexpr const char* kQuestion = "Do you want to send this mail before you close it?";
  static constexpr const char* kNoAddress = "Please enter an address for your mail.";
  static constexpr const char* kSignedOff = "You must be signed on to send mail.";

  Compose(ClientCore& core, ClientFrame& frame, Dialogs& dialogs, MailErrors& errors,
          const MailService& service, Mailbox& mailbox);
  Compose(const Compose&) = delete;
  Compose& operator=(const Compose&) = delete;

  // Opens a compose window at once and gives it: a new "Write Mail", or the "Send Now" window
  // that forwards `mail`.
  Hwnd OpenWriteMail();
  Hwnd OpenForward(const MailItem& mail);
  // The same, its boxes filled as typed: a "Send Now" window or a "Write Mail".
  Hwnd Show(const ComposeSetup& setup, bool send_now);

 private:
  struct Window {
    bool write_mail = false;
    Hwnd to = 0;
    Hwnd copy = 0;
    Hwnd subject = 0;
    Hwnd message = 0;
    bool sending = false;
    bool asking = false;
  };

  Hwnd Open(const std::string& caption, bool write_mail, const std::string& subject);
  LRESULT Handler(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
  void Send(Hwnd window);
  void Answer(Hwnd window, const SentMailRecord& mail);
  void AskBeforeClosing(Hwnd window);

  ClientCore& core_;
  const ClientFrame& frame_;
  Dialogs& dialogs_;
  MailErrors& errors_;
  const MailService& service_;
  Mailbox& mailbox_;
  std::map<Hwnd, Window> windows_;
};

}  // namespace idle
