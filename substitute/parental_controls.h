#pragma once
// Parental controls. The link kLink in the keyword box, or the command "Parental Controls" of
// the menus, opens the "Parental Controls" window in the MDI area (or brings it up) while
// signed on. Its first "_AOL_Icon" opens the top-level "_AOL_Modal" dialog kDialogCaption
// unless it is open; a moment later the service's answer fills the dialog's first
// "_AOL_Static", its heading: "Set Parental Controls" and a line break for the account's
// master screen name, a heading that says only the master may set them for any other. The
// dialog's icon, or WM_CLOSE, closes it.

#include <string>
#include <utility>

#include "idle/platform/host.h"
#include "idle/substitute/client_core.h"
#include "idle/substitute/frame.h"
#include "idle/substitute/menus.h"

namespace idle {

class ParentalControls {
 public:
  static constexpr const char* kLink = "aol://4344:1580.prntcon.12263709.564517913";
  static constexpr const char* kCaption = "Parental Controls";
  static constexpr const char* kDialogCaption = "Parental Controls Setup";
  // The delay between the dialog's opening and its heading.
  static constexpr double kAnswerDelay = 0.5;
  static constexpr const char* kMasterHeading = "Set Parental Controls\r\n";
  static constexpr const char* kOtherHeading =
      "Only the Master Screen Name Can Set Parental Controls\r\n";

  ParentalControls(ClientCore& core, ClientFrame& frame, ClientMenus& menus);
  ParentalControls(const ParentalControls&) = delete;
  ParentalControls& operator=(const ParentalControls&) = delete;

  // Whether the user's screen name is the account's master (it is, unless told otherwise).
  void SetMasterAccount(bool master) { master_ = master; }
  // The heading the service answers with in place of its own for the account ("": its own), as
  // another service or another language of it would.
  void SetHeading(std::string heading) { heading_ = std::move(heading); }

 private:
  void Open();
  void OpenDialog();

  ClientCore& core_;
  const ClientFrame& frame_;
  bool master_ = true;
  std::string heading_;
  Hwnd window_ = 0;
  Hwnd dialog_ = 0;
};

}  // namespace idle
