/*
 * Opens a small window for the keyword link or the menu command, and from its first icon a dialog
 * whose text is filled in later. The two are tracked by window_ and dialog_, and a 0 in dialog_
 * means that no dialog is open. The answer comes on a timer, so it must check that its own dialog
 * is still there.
 */
#include "idle/substitute/parental_controls.h"

namespace idle {

ParentalControls::ParentalControls(ClientCore& core, ClientFrame& frame, ClientMenus& menus)
    : core_(core), frame_(frame) {
  // The link alone: other areas of the same number are not this client's.
  frame.AddKeyword(kLink, [this](const std::string& rest) {
    if (rest.empty()) Open();
  });
  menus.OnCommand(ClientMenus::kParentalControls, [this] {
    if (core_.settings().signed_on) core_.BringUpOrOpen(window_, [this] { Open(); });
  });
}

void ParentalControls::Open() {
  if (core_.OpenOnce(window_, frame_.mdi_client()) == 0) return;
  core_.Make("_AOL_Static", "Parental Controls", window_);
  core_.Make("_AOL_Static", "Choose how your family uses the service.", window_);
  core_.AddIcon(window_, "Set up", [this] { core_.OpenAfter(0, [this] { OpenDialog(); }); });
  core_.AddIcon(window_, "Help");  // which this client does not have
  core_.Caption(window_, kCaption);
}

void ParentalControls::OpenDialog() {
  if (dialog_ != 0) return;
  dialog_ = core_.Make("_AOL_Modal", "", 0);  // captioned once whole
  if (dialog_ == 0) return;
  // Without this reset the check at the top would turn away every later opening.
  core_.WhenDestroyed(dialog_, [this] { dialog_ = 0; });
  const Hwnd heading = core_.Make("_AOL_Static", "", dialog_);
  const Hwnd body = core_.Make("_AOL_Static", "Please wait...", dialog_);
  // The callbacks below keep this copy, because by then dialog_ may be 0 or name a later dialog.
  const Hwnd dialog = dialog_;
  core_.AddIcon(dialog_, "Close", [this, dialog] { core_.host().DestroyWindow(dialog); });
  if (!core_.Caption(dialog, kDialogCaption)) return;
  core_.After(kAnswerDelay, [this, dialog, heading, body] {
    if (dialog_ != dialog) return;  // closed before the answer came
    // master_ and heading_ are read now, not at the opening, so a change made during the delay
    // shows.
    core_.host().SetText(heading, !heading_.empty() ? heading_
                                  : master_         ? kMasterHeading
                                                    : kOtherHeading);
    core_.host().SetText(body, master_ ? "Choose the controls for each screen name."
                                       : "Ask the master screen name of your account.");
  });
}

}  // namespace idle
