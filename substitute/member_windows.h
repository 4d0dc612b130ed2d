#pragma once
// The client's member windows. A double click on an entry of a room's people list opens, a
// moment later, that member's window in the MDI area: an "AOL Child" captioned with the name,
// with the "ignore" check box ("_AOL_Checkbox", an automatic check box), the name
// ("_AOL_Static"), the member's picture ("_AOL_Glyph") and a row of icons. The check box shows
// whether the member is ignored in the room the window was opened from; a click on it switches
// that, so that the member's lines stop (or start again) showing in the room's view, and is
// recorded. WM_CLOSE closes the window. One window per room and member: opening it again brings
// it to the top.

#include <map>
#include <string>

#include "idle/platform/host.h"
#include "idle/substitute/chat_rooms.h"
#include "idle/substitute/client_core.h"
#include "idle/substitute/frame.h"

namespace idle {

class MemberWindows {
 public:
  // The delay between the double click and the window, as the client asks the service.
  static constexpr double kOpenDelay = 0.2;
  // The window's icons, by their tooltips.
  static constexpr const char* kIcons[] = {"Send IM", "Profile", "Locate"};

  // Hears the rooms' double clicks.
  MemberWindows(ClientCore& core, const ClientFrame& frame, ChatRooms& rooms);
  MemberWindows(const MemberWindows&) = delete;
  MemberWindows& operator=(const MemberWindows&) = delete;

  // Opens (or brings up) the member window of `member` for the room `room_window`, now; gives
  // it, or 0 when the MDI area is gone.
  Hwnd Open(Hwnd room_window, const std::string& member);

 private:
  struct Window {
    Hwnd room = 0;
    std::string member;
    Hwnd checkbox = 0;
  };

  LRESULT Handler(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
  void Clicked(Hwnd window);

  ClientCore& core_;
  const ClientFrame& frame_;
  ChatRooms& rooms_;
  std::map<Hwnd, Window> windows_;
};

}  // namespace idle
