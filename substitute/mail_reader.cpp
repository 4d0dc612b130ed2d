/*
 * Builds a mail's window from its text view, its icons and lastly its caption, and passes a
 * forward on to the compose window after that window's opening delay.
 */
#include "idle/substitute/mail_reader.h"

#include <functional>
#include <string>
#include <utility>

namespace idle {

Hwnd MailReader::Open(const MailItem& mail) {
  const Hwnd area = frame_.mdi_client();
  if (area == 0) return 0;
  const std::string subject = SubjectOf(mail);
  const Hwnd window = core_.Make("AOL Child", "", area);  // captioned once whole
  core_.host().BringToTop(window);
  core_.Make("RICHCNTL",
             "From: " + SenderOf(mail) + "\r\nSubject: " + subject + "\r\n\r\n" + mail.text,
             window);
  for (int i = 1; i <= kIcons; ++i) {
    std::function<void()> action;
    if (i == kForwardIcon) {
      // The mail is captured by value because the click comes after Open has returned, when the
      // caller's reference may be gone.
      action = [this, mail] {
        core_.OpenAfter(Compose::kOpenDelay, [this, mail] { compose_.OpenForward(mail); });
      };
    }
    core_.AddIcon(window, i == kForwardIcon ? "Forward" : "Reply", std::move(action));
  }
  return core_.Caption(window, subject) ? window : 0;
}

}  // namespace idle
