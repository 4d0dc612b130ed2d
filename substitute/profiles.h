#pragma once
// Member profiles. The command "Get a Member's Profile" (from the menus) opens the window of
// that caption in the MDI area, or brings it up when it is open: its "_AOL_Edit" takes a
// screen name and its first "_AOL_Icon" asks for that member's profile (the second closes
// it). A moment later the client opens a "Member Profile" window whose "_AOL_View" shows the
// profile, or, when the member has none, its "America Online" dialog saying so. Every request
// is recorded. Screen names compare without regard to case and spaces.

#include <map>
#include <string>

#include "idle/platform/host.h"
#include "idle/substitute/client_core.h"
#include "idle/substitute/dialogs.h"
#include "idle/substitute/frame.h"
#include "idle/substitute/menus.h"

namespace idle {

class Profiles {
 public:
  // The delay between the request and the profile window or the dialog.
  static constexpr double kAnswerDelay = 0.5;
  static constexpr const char* kAskCaption = "Get a Member's Profile";
  static constexpr const char* kProfileCaption = "Member Profile";

  Profiles(ClientCore& core, const ClientFrame& frame, Dialogs& dialogs, ClientMenus& menus);
  Profiles(const Profiles&) = delete;
  Profiles& operator=(const Profiles&) = delete;

  // The member's profile as the service keeps it, in place of any before.
  void Set(const std::string& name, const std::string& profile);
  // Opens a "Member Profile" window that shows `profile` for `name`, and gives it (0 when the
  // MDI area is gone or it never opens).
  Hwnd Show(const std::string& name, const std::string& profile);

 private:
  void OpenAsk();
  void Ask();
  void Answer(const std::string& name);

  ClientCore& core_;
  const ClientFrame& frame_;
  Dialogs& dialogs_;
  std::map<std::string, std::string> profiles_;  // by ScreenNameKey
  Hwnd ask_ = 0;
  Hwnd ask_name_ = 0;
};

}  // namespace idle
