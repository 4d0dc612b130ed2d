#include "idle/aol/rooms/preferences.h"

#include <string>

#include "idle/aol/core/client_tree.h"
#include "idle/aol/core/keyword.h"
#include "idle/aol/core/wait.h"
#include "idle/aol/core/window_ops.h"
#include "idle/aol/rooms/menus.h"
#include "idle/platform/api.h"
#include "idle/platform/event_pump.h"
#include "idle/text/text_utils.h"

namespace idle {

void SetMailPreferences() {
  ClientOperation operation;
  const Hwnd frame = FindWindowA("AOL Frame25", nullptr);
  const Hwnd area = FindChild(frame, 0, "MDICLIENT", nullptr);
  PickToolbarMenu(6, {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN});

  Hwnd prefs = 0;
  if (!WaitFor({"AOL Child", "Preferences"}, [&] {
        prefs = FindChild(area, 0, "AOL Child", "Preferences");
        for (const char* page : {"General", "Mail", "Font", "Marketing"}) {
          if (FindChild(prefs, 0, "_AOL_Static", page) == 0) return false;
        }
        return prefs != 0;
      })) {
    return;
  }
  const Hwnd button = NthChild(prefs, "_AOL_Icon", 3);

  Hwnd dialog = 0;
  if (!WaitFor({"_AOL_Modal", "Mail Preferences"}, [&] {
        ClickIcon(button);
        dialog = FindWindowA("_AOL_Modal", "Mail Preferences");
        Pause(1);
        return dialog != 0;
      })) {
    return;
  }
  const Hwnd box1 = NthChild(dialog, "_AOL_Checkbox", 1);
  const Hwnd box2 = NthChild(dialog, "_AOL_Checkbox", 2);
  const Hwnd box6 = NthChild(dialog, "_AOL_Checkbox", 6);
  const Hwnd accept = FindChild(dialog, 0, "_AOL_Icon", nullptr);
  SendMessageA(box1, BM_SETCHECK, 0, 0);
  // The truth value true, as the client's box takes it: what -1 means to it is its affair.
  SendMessageA(box2, BM_SETCHECK, static_cast<WPARAM>(static_cast<LPARAM>(kTrue)), 0);
  SendMessageA(box6, BM_SETCHECK, 0, 0);
  ClickIcon(accept);
  DoEvents();
  CloseWin(prefs);
}

Truth CheckParentalControls() {
  ClientOperation operation;
  const Hwnd frame = FindWindowA("AOL Frame25", nullptr);
  const Hwnd area = FindChild(frame, 0, "MDICLIENT", nullptr);
  RunKeyword(kParentalControlsLink);

  Hwnd controls = 0, icon = 0;
  if (!WaitFor({"AOL Child", "Parental Controls"}, [&] {
        controls = FindChild(area, 0, "AOL Child", "Parental Controls");
        icon = FindChild(controls, 0, "_AOL_Icon", nullptr);
        return controls != 0 && icon != 0;
      })) {
    return kFalse;
  }
  Pause(0);

  Hwnd dialog = 0;
  std::string heading;
  if (!WaitFor({"_AOL_Modal", "", "to show its heading"}, [&] {
        PostMessageA(icon, WM_LBUTTONDOWN, 0, 0);
        PostMessageA(icon, WM_LBUTTONUP, 0, 0);
        Pause(1);
        dialog = FindWindowA("_AOL_Modal", nullptr);
        const Hwnd label = FindChild(dialog, 0, "_AOL_Static", nullptr);
        heading = GetControlText(label);
        return dialog != 0 && label != 0 && !heading.empty();
      })) {
    return kFalse;
  }
  heading = ReplaceText(ReplaceText(heading, "\n", ""), "\r", "");
  const bool result = heading == "Set Parental Controls";
  CloseWin(dialog);
  DoEvents();
  CloseWin(controls);
  return ToTruth(result);
}

}  // namespace idle
