#include "idle/aol/rooms/member_profile.h"

#include "idle/aol/core/client_tree.h"
#include "idle/aol/core/wait.h"
#include "idle/aol/core/window_ops.h"
#include "idle/aol/rooms/menus.h"
#include "idle/platform/api.h"
#include "idle/platform/event_pump.h"

namespace idle {

std::string GetMemberProfile(const std::string& screen_name) {
  ClientOperation operation;
  const Hwnd frame = FindWindowA("AOL Frame25", nullptr);
  const Hwnd area = FindChild(frame, 0, "MDIClient", nullptr);
  PickToolbarMenu(10, {VK_UP, VK_UP, VK_RETURN});

  Hwnd ask = 0, edit = 0, button = 0;
  if (!WaitFor({"AOL Child", "Get a Member's Profile"}, [&] {
        ask = FindChild(area, 0, "AOL Child", "Get a Member's Profile");
        edit = FindChild(ask, 0, "_AOL_Edit", nullptr);
        button = FindChild(ask, 0, "_AOL_Icon", nullptr);
        return ask != 0 && edit != 0 && button != 0;
      })) {
    return {};
  }
  SetControlText(edit, screen_name);
  ClickIcon(button);
  DoEvents();

  Hwnd profile = 0, dialog = 0;
  std::string text;
  if (!WaitFor({"AOL Child", "Member Profile", "to open (or the client's dialog)"}, [&] {
        profile = FindChild(area, 0, "AOL Child", "Member Profile");
        const Hwnd view = FindChild(profile, 0, "_AOL_View", nullptr);
        text = GetControlText(view);
        dialog = FindWindowA("#32770", "America Online");
        return (profile != 0 && view != 0) || dialog != 0;
      })) {
    return {};
  }
  DoEvents();

  // Any dialog of the client is taken for its answer that there is no profile.
  if (dialog != 0) {
    PressSpace(FindChild(dialog, 0, "Button", "OK"));
    CloseWin(ask);
    return kNoProfile;
  }
  CloseWin(profile);
  CloseWin(ask);
  return text;
}

}  // namespace idle
