/*
 * Shows a window of pages and, for the mail page, a modal dialog of check boxes that edits the
 * preferences held in mail_. The boxes are filled from mail_ when the dialog opens, and after that
 * mail_ changes only by the accept icon or SetMail. The dialog's handle and those of its boxes
 * share its lifetime: its destruction resets them, whichever way it closes.
 */
#include "idle/substitute/preferences.h"

#include <algorithm>

namespace idle {
namespace {

// The pages of the window, in the order of their icons: the third is the mail page.
const char* const kPages[] = {"General", "Toolbar", "Mail", "Font", "Marketing"};
constexpr int kMailPage = 2;

const char* const kMailBoxCaptions[Preferences::kMailBoxes] = {
    "Confirm mail after it has been sent",
    "Close mail after it has been sent",
    "Retain all mail I send in my filing cabinet",
    "Retain all mail I read in my filing cabinet",
    "Use white mail headers",
    "Show a summary before reading mail",
};

// The client's own defaults, before the user changes any.
const std::vector<bool> kMailDefaults = {true, true, false, true, false, true};

}  // namespace

Preferences::Preferences(ClientCore& core, const ClientFrame& frame, ClientMenus& menus)
    : core_(core), frame_(frame), mail_(kMailDefaults) {
  menus.OnCommand(ClientMenus::kPreferences,
                  [this] { core_.BringUpOrOpen(window_, [this] { Open(); }); });
}

void Preferences::SetMail(const std::vector<bool>& boxes) {
  // Copies no more than mail_ holds: two given values replace the first two of six, and of eight
  // the last two are dropped. The size so stays at one entry per check box, which the loops up to
  // kMailBoxes need.
  std::copy_n(boxes.begin(), std::min<std::size_t>(boxes.size(), mail_.size()), mail_.begin());
}

void Preferences::Open() {
  if (core_.OpenOnce(window_, frame_.mdi_client()) == 0) return;
  for (const char* page : kPages) core_.Make("_AOL_Static", page, window_);
  for (int i = 0; i < static_cast<int>(std::size(kPages)); ++i) {
    // The icons open the pages; only the mail page is in this client.
    core_.AddIcon(window_, kPages[i],
                  i == kMailPage ? std::function<void()>(
                                       [this] { core_.OpenAfter(0, [this] { OpenMail(); }); })
                                 : nullptr);
  }
  core_.Caption(window_, kCaption);
}

void Preferences::OpenMail() {
  if (mail_dialog_ != 0) return;
  mail_dialog_ = core_.Make("_AOL_Modal", "", 0);  // captioned once whole
  if (mail_dialog_ == 0) return;
  core_.WhenDestroyed(mail_dialog_, [this] {
    // Lets OpenMail work again. The box handles go too, or the next opening would append six more
    // behind the dead ones.
    mail_dialog_ = 0;
    mail_boxes_.clear();
  });
  for (int i = 0; i < kMailBoxes; ++i) {
    mail_boxes_.push_back(core_.AddCheckbox(mail_dialog_, kMailBoxCaptions[i], mail_[i]));
  }
  core_.AddIcon(mail_dialog_, "OK", [this] { AcceptMail(); });
  const Hwnd dialog = mail_dialog_;
  core_.AddIcon(mail_dialog_, "Cancel", [this, dialog] { core_.host().DestroyWindow(dialog); });
  core_.Caption(mail_dialog_, kMailCaption);
}

void Preferences::AcceptMail() {
  // The boxes must be read before DestroyWindow, since the dialog's destruction empties
  // mail_boxes_.
  for (int i = 0; i < kMailBoxes; ++i) mail_[i] = core_.Checked(mail_boxes_[i]);
  core_.records().Add(MailPreferencesRecord{mail_, core_.Now()});
  core_.host().DestroyWindow(mail_dialog_);
}

}  // namespace idle
