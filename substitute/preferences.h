#pragma once
// The client's preferences. The command "Preferences" (from the menus) opens the "Preferences"
// window in the MDI area, or brings it up: a row of pages, each a "_AOL_Static" caption
// ("General", "Toolbar", "Mail", "Font", "Marketing") with its "_AOL_Icon". The third icon, the
// mail page's, opens the top-level "_AOL_Modal" dialog "Mail Preferences" unless it is open
// (a modal dialog takes the clicks from the window under it): six of the client's check boxes
// showing the stored mail preferences, then an accept icon (the dialog's first "_AOL_Icon"),
// which stores every box's state, records it and closes the dialog, and a cancel icon, which
// closes it storing nothing, as WM_CLOSE does.

#include <string>
#include <vector>

#include "idle/platform/host.h"
#include "idle/substitute/client_core.h"
#include "idle/substitute/frame.h"
#include "idle/substitute/menus.h"

namespace idle {

class Preferences {
 public:
  static constexpr int kMailBoxes = 6;
  static constexpr const char* kCaption = "Preferences";
  static constexpr const char* kMailCaption = "Mail Preferences";

  Preferences(ClientCore& core, const ClientFrame& frame, ClientMenus& menus);
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;

  // The stored mail preferences, one per check box in order; a shorter list leaves the
  // others as they are.
  void SetMail(const std::vector<bool>& boxes);
  const std::vector<bool>& mail() const { return mail_; }

 private:
  void Open();
  void OpenMail();
  void AcceptMail();

  ClientCore& core_;
  const ClientFrame& frame_;
  std::vector<bool> mail_;
  Hwnd window_ = 0;
  Hwnd mail_dialog_ = 0;
  std::vector<Hwnd> mail_boxes_;
};

}  // namespace idle
