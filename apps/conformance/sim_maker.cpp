#include "idle/apps/conformance/sim_maker.h"

#include "idle/platform/codepage.h"
#include "idle/platform/event_pump.h"

namespace idle::conformance {

Hwnd SimMaker::Make(const WindowRequest& request) {
  WindowSpec spec;
  spec.class_name = request.class_name;
  spec.caption = Utf8ToAnsi(request.caption);
  spec.parent = request.parent;
  spec.style = request.style;
  spec.id = request.id;
  spec.place = request.place;
  spec.visible = request.visible;
  if (!IsStandardControl(request.class_name)) {
    // A plain window of our own class: it keeps what its children tell it.
    spec.handler = [this](Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
      // The low word is the control's id and the high word its code: 0x00010002 is id 2 with code
      // 1.
      if (msg == WM_COMMAND) {
        heard_[hwnd].push_back({static_cast<int>(wparam & 0xFFFF), (wparam >> 16) & 0xFFFF});
      }
      return host_.DefaultHandler(hwnd, msg, wparam, lparam);
    };
  }
  return host_.NewWindow(spec);
}

bool SimMaker::SetMenuBar(Hwnd hwnd, const std::vector<MenuRequest>& menus) {
  const HMENU bar = host_.CreateMenu();
  bool made = bar != 0;
  for (const MenuRequest& menu : menus) {
    const HMENU popup = host_.CreatePopupMenu();
    for (const auto& [text, id] : menu.items) {
      made = made && (text.empty()
                          ? host_.AppendMenuA(popup, MF_SEPARATOR, 0, nullptr)
                          : host_.AppendMenuA(popup, MF_STRING, id, Utf8ToAnsi(text).c_str())) != 0;
    }
    made = made && host_.AppendMenuA(bar, MF_POPUP, popup, Utf8ToAnsi(menu.text).c_str()) != 0;
  }
  return made && host_.SetMenu(hwnd, bar) != 0;
}

std::vector<WindowMaker::Notification> SimMaker::TakeHeard(Hwnd hwnd) {
  std::vector<Notification> heard;
  heard.swap(heard_[hwnd]);
  return heard;
}

void SimMaker::Pump() { DoEvents(); }

std::uint64_t SimMaker::Allocate(std::string_view bytes) {
  const std::uint32_t address = host_.AllocateMemory(bytes.size());
  if (address == 0 || !host_.WriteMemory(address, bytes.data(), bytes.size())) return 0;
  return address;
}

const OtherScene& SimMaker::Other() {
  if (!other_) {
    // Kept as a member because the handlers of its plain windows hold its this pointer.
    other_maker_ = std::make_unique<SimMaker>(desktop_, desktop_.NewProcess());
    other_ = MakeOtherScene(*other_maker_);
  }
  return *other_;
}

}  // namespace idle::conformance
