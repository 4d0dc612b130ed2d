#include "idle/substitute/member_windows.h"

namespace idle {
namespace {

constexpr int kCheckboxId = 1;
constexpr const char* kCheckboxText = "Ignore Member";

}  // namespace

MemberWindows::MemberWindows(ClientCore& core, const ClientFrame& frame, ChatRooms& rooms)
    : core_(core), frame_(frame), rooms_(rooms) {
  rooms_.OnEntryOpened([this](Hwnd room_window, const std::string& member) {
    core_.OpenAfter(kOpenDelay, [this, room_window, member] { Open(room_window, member); });
  });
}

Hwnd MemberWindows::Open(Hwnd room_window, const std::string& member) {
  for (const auto& [window, shown] : windows_) {
    if (shown.room == room_window && ScreenNameKey(shown.member) == ScreenNameKey(member)) {
      core_.host().BringToTop(window);
      return window;
    }
  }
  if (frame_.mdi_client() == 0) return 0;
  Host& host = core_.host();
  const Hwnd window =
      core_.Make("AOL Child", "", frame_.mdi_client(),  // captioned once whole
                 [this](Hwnd h, UINT m, WPARAM w, LPARAM l) { return Handler(h, m, w, l); });
  if (window == 0) return 0;
  host.BringToTop(window);
  // The client's own check box: an automatic one, big enough that a click at (0, 0) lands.
  WindowSpec box;
  box.class_name = "_AOL_Checkbox";
  box.caption = kCheckboxText;
  box.parent = window;
  box.handler = [this](Hwnd h, UINT m, WPARAM w, LPARAM l) {
    // A click the box lets go by is never pressed.
    if ((m == WM_LBUTTONDOWN || (m == WM_KEYDOWN && w == VK_SPACE)) && core_.IgnoresClick(h)) {
      core_.Count(Happening::kClick);
      return LRESULT{0};
    }
    return core_.Pass(h, m, w, l);
  };
  box.base_class = "Button";
  box.style = BS_AUTOCHECKBOX;
  box.id = kCheckboxId;
  box.place = {8, 8, 120, 20};
  const Hwnd checkbox = host.NewWindow(box);
  host.SendMessageA(checkbox, BM_SETCHECK,
                    rooms_.Ignored(room_window, member) ? BST_CHECKED : BST_UNCHECKED, 0);
  core_.Make("_AOL_Static", member, window);
  core_.Make("_AOL_Glyph", "", window);
  for (const char* tooltip : kIcons) core_.AddIcon(window, tooltip);
  windows_[window] = Window{room_window, member, checkbox};
  core_.WhenDestroyed(window, [this, window] { windows_.erase(window); });
  return core_.Caption(window, member) ? window : 0;
}

LRESULT MemberWindows::Handler(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  // A button notifies its parent with the code in the high word of wparam and its own handle in
  // lparam.
  if (msg == WM_COMMAND && ((wparam >> 16) & 0xFFFF) == BN_CLICKED) {
    auto it = windows_.find(hwnd);
    if (it != windows_.end() && static_cast<Hwnd>(lparam) == it->second.checkbox) {
      Clicked(hwnd);
      return 0;
    }
  }
  return core_.Pass(hwnd, msg, wparam, lparam);
}

// What the box means takes effect as it is clicked; a BM_SETCHECK from outside only shows.
void MemberWindows::Clicked(Hwnd window) {
  const Window& shown = windows_.at(window);
  const bool checked = core_.host().SendMessageA(shown.checkbox, BM_GETCHECK, 0, 0) != 0;
  rooms_.SetIgnored(shown.room, shown.member, checked);
  core_.records().Add(
      MemberCheckboxRecord{rooms_.NameOf(shown.room), shown.member, checked, core_.Now()});
  core_.Count(Happening::kClick);
}

}  // namespace idle
