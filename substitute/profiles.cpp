/*
 * Takes a screen name in a small window, records the request and, after a delay, answers with a
 * profile window or a dialog. Control runs from OpenAsk through Ask to Answer, and to Show when a
 * profile is found. Profiles are stored and looked up by ScreenNameKey, while records and windows
 * carry the name as typed, trimmed.
 */
#include "idle/substitute/profiles.h"

#include "idle/substitute/members.h"

namespace idle {

Profiles::Profiles(ClientCore& core, const ClientFrame& frame, Dialogs& dialogs, ClientMenus& menus)
    : core_(core), frame_(frame), dialogs_(dialogs) {
  menus.OnCommand(ClientMenus::kGetProfile,
                  [this] { core_.BringUpOrOpen(ask_, [this] { OpenAsk(); }); });
}

void Profiles::Set(const std::string& name, const std::string& profile) {
  // Names that give the same key share one entry, so the later profile replaces the earlier.
  profiles_[ScreenNameKey(name)] = profile;
}

void Profiles::OpenAsk() {
  // Profiles come from the service: signed off, the command opens nothing.
  if (!core_.settings().signed_on) return;
  if (core_.OpenOnce(ask_, frame_.mdi_client()) == 0) return;
  // The edit goes with its window, so its handle must not outlive it.
  core_.WhenDestroyed(ask_, [this] { ask_name_ = 0; });
  core_.Make("_AOL_Static", "Type the screen name of the member:", ask_);
  ask_name_ = core_.Make("_AOL_Edit", "", ask_, nullptr, "Edit");
  core_.AddIcon(ask_, "OK", [this] { Ask(); });
  const Hwnd window = ask_;
  core_.AddIcon(ask_, "Cancel", [this, window] { core_.host().DestroyWindow(window); });
  core_.Caption(ask_, kAskCaption);
}

void Profiles::Ask() {
  const std::string name = TrimTyped(core_.host().Text(ask_name_));
  // This result is for the record alone. Answer looks the name up again after the delay, so a
  // profile set in between is still shown.
  const bool found = !name.empty() && profiles_.count(ScreenNameKey(name)) != 0;
  core_.records().Add(ProfileRequestRecord{name, found, core_.Now()});
  core_.OpenAfter(kAnswerDelay, [this, name] { Answer(name); });
}

void Profiles::Answer(const std::string& name) {
  // An empty name is never looked up; it takes the path of a missing profile, with a message of
  // its own.
  auto it = name.empty() ? profiles_.end() : profiles_.find(ScreenNameKey(name));
  if (it == profiles_.end()) {
    dialogs_.Show(name.empty() ? "Please type a screen name."
                               : "There is no profile available for " + name + ".");
    return;
  }
  Show(name, it->second);
}

// Keeps no handle of the window, so a second request for the same member opens another one.
Hwnd Profiles::Show(const std::string& name, const std::string& profile) {
  const Hwnd window = core_.Make("AOL Child", "", frame_.mdi_client());  // captioned once whole
  if (window == 0) return 0;
  core_.host().BringToTop(window);
  core_.Make("_AOL_Static", "Member Profile: " + name, window);
  core_.Make("_AOL_View", profile, window);
  core_.AddIcon(window, "Close", [this, window] { core_.host().DestroyWindow(window); });
  return core_.Caption(window, kProfileCaption) ? window : 0;
}

}  // namespace idle
