#include "idle/substitute/compose.h"

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace idle {
namespace {

// What the compose windows' icons before the send icon do: text styling, as the client offers it.
constexpr std::array<const char*, 11> kFormatIcons = {
    "Bold",         "Italic",      "Underline",   "Left",
    "Center",       "Right",       "Text colour", "Background colour",
    "Smaller text", "Larger text", "Spell check"};

}  // namespace

// The toolbar action keeps `this`, so the object must stay alive while the frame can still run it.
Compose::Compose(ClientCore& core, ClientFrame& frame, Dialogs& dialogs, MailErrors& errors,
                 const MailService& service, Mailbox& mailbox)
    : core_(core),
      frame_(frame),
      dialogs_(dialogs),
      errors_(errors),
      service_(service),
      mailbox_(mailbox) {
  frame.SetToolbarAction(kToolbarIcon,
                         [this] { core_.OpenAfter(kOpenDelay, [this] { OpenWriteMail(); }); });
}

Hwnd Compose::OpenWriteMail() { return Open(kWriteMailCaption, true, ""); }

Hwnd Compose::OpenForward(const MailItem& mail) {
  const std::string subject = "Fwd: " + SubjectOf(mail);
  return Open(subject, false, subject);
}

Hwnd Compose::Open(const std::string& caption, bool write_mail, const std::string& subject) {
  const Hwnd area = frame_.mdi_client();
  if (area == 0) return 0;
  const auto handler = [this](Hwnd h, UINT m, WPARAM w, LPARAM l) { return Handler(h, m, w, l); };
  const Hwnd window = core_.Make("AOL Child", "", area, handler);  // captioned once whole
  core_.host().BringToTop(window);
  Window& state = windows_[window];
  state.write_mail = write_mail;
  core_.WhenDestroyed(window, [this, window] { windows_.erase(window); });
  if (!write_mail) core_.Make("_AOL_Static", "Send Now", window);
  core_.Make("_AOL_Static", "To:", window);
  state.to = core_.Make("_AOL_Edit", "", window, nullptr, "Edit");
  core_.Make("_AOL_Static", "Copy To:", window);
  state.copy = core_.Make("_AOL_Edit", "", window, nullptr, "Edit");
  core_.Make("_AOL_Static", "Subject:", window);
  state.subject = core_.Make("_AOL_Edit", subject, window, nullptr, "Edit");
  state.message = core_.Make("RICHCNTL", "", window, nullptr, "Edit");
  core_.Make("_AOL_Combobox", "10", window);
  core_.Make("_AOL_Fontcombo", "Arial", window);
  const int icons = write_mail ? kWriteMailIcons : kSendNowIcons;
  const int send_icon = write_mail ? kWriteMailSendIcon : kSendNowSendIcon;
  for (int i = 1; i <= icons; ++i) {
    if (i == send_icon) {
      core_.AddIcon(window, "Send Now", [this, window] { Send(window); });
    } else {
      core_.AddIcon(window,
                    i <= static_cast<int>(kFormatIcons.size()) ? kFormatIcons[i - 1] : "Attach");
    }
  }
  return core_.Caption(window, caption) ? window : 0;
}

Hwnd Compose::Show(const ComposeSetup& setup, bool send_now) {
  const std::string subject = "Fwd: " + setup.forwards;
  const Hwnd window = send_now ? Open(subject, false, subject) : OpenWriteMail();
  auto it = windows_.find(window);
  if (it == windows_.end()) return 0;
  // Typed into the boxes: the texts change, the names they were made with stay.
  Host& host = core_.host();
  const Window& state = it->second;
  const std::pair<Hwnd, const std::string*> boxes[] = {
      {state.to, &setup.to}, {state.copy, &setup.copy_to}, {state.message, &setup.message}};
  for (const auto& [box, text] : boxes) {
    if (!text->empty()) host.SetText(box, *text);
  }
  if (setup.subject) host.SetText(state.subject, *setup.subject);
  return window;
}

LRESULT Compose::Handler(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_CLOSE) {
    auto it = windows_.find(hwnd);
    if (it != windows_.end() && it->second.write_mail) {
      // Returning without Pass keeps the window open until the question is answered. DestroyWindow
      // sends no WM_CLOSE, so a mail that was delivered goes without being asked about.
      AskBeforeClosing(hwnd);
      return 0;
    }
  }
  return core_.Pass(hwnd, msg, wparam, lparam);
}

void Compose::AskBeforeClosing(Hwnd window) {
  Window& state = windows_[window];
  if (state.asking) return;  // the question stands already
  // Set before the dialog exists, so a second WM_CLOSE in the meantime doesn't raise a second
  // question.
  state.asking = true;
  core_.OpenAfter(0, [this, window] {
    if (windows_.count(window) == 0) return;
    dialogs_.Ask(kQuestion, [this, window](Dialogs::Answer answer) {
      auto it = windows_.find(window);
      if (it == windows_.end()) return;
      // Cleared for each answer, so that after a cancel the next attempt to close asks again.
      it->second.asking = false;
      if (answer == Dialogs::Answer::kYes) Send(window);
      if (answer == Dialogs::Answer::kNo) core_.host().DestroyWindow(window);
    });
  });
}

void Compose::Send(Hwnd window) {
  auto it = windows_.find(window);
  if (it == windows_.end() || it->second.sending) return;
  if (!core_.settings().signed_on) {
    core_.OpenAfter(0, [this] { dialogs_.Show(kSignedOff); });
    return;
  }
  Host& host = core_.host();
  // Copies the texts now, so edits made before the answer don't change the mail under way. The
  // time stays 0 until Answer fills it in.
  const SentMailRecord mail{host.Text(it->second.to), host.Text(it->second.subject),
                            host.Text(it->second.message), 0};
  if (MailService::Names(mail.to).empty()) {
    core_.OpenAfter(0, [this] { dialogs_.Show(kNoAddress); });
    return;
  }
  // Set only after the checks above, so a mail stopped by one of them can be sent again once it is
  // corrected.
  it->second.sending = true;
  if (!service_.answers()) return;  // the mail stays on its way
  core_.After(kSendDelay, [this, window, mail] { Answer(window, mail); });
}

void Compose::Answer(Hwnd window, const SentMailRecord& mail) {
  // The window may have been closed since; the mail is still answered and recorded, and only the
  // steps that touch the window are left out.
  auto it = windows_.find(window);
  if (it != windows_.end()) it->second.sending = false;
  SentMailRecord record = mail;
  record.time = core_.Now();
  // One refused address refuses the whole mail: nothing is added to the mailbox, even if other
  // addresses were good.
  const std::vector<MailRefusal> refused = service_.Refused(mail.to);
  if (!refused.empty()) {
    record.outcome = MailOutcome::kRefused;
    core_.records().Add(record);
    core_.OpenAfter(0, [this, refused] { errors_.Show(refused); });
    return;
  }
  record.outcome = MailOutcome::kDelivered;
  core_.records().Add(record);
  mailbox_.page(3).Add(MailOf(service_.today(), mail.to, mail.subject, mail.text));
  if (it != windows_.end()) core_.host().DestroyWindow(window);
}

}  // namespace idle
