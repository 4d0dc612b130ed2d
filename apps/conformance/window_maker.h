#pragma once
// What the conformance table needs of a backend besides the platform calls: windows made on the
// backend's own terms (the simulated desktop's host face, or RegisterClassA and CreateWindowExA
// with the standard classes on Windows), the notifications their parents hear, the posted
// messages run, and a second process with windows and memory of its own.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "idle/platform/api.h"
#include "idle/platform/ascii.h"
#include "idle/platform/host.h"

namespace idle::conformance {

// The plain window class that the makers register for top-level windows and parents. Its
// windows keep the WM_COMMAND notifications that their children send them.
constexpr char kWindowClass[] = "ConfWindow";

// Whether `class_name` names one of the standard controls that the table uses.
inline bool IsStandardControl(std::string_view class_name) {
  for (std::string_view standard : {"Edit", "Button", "ListBox", "Static"}) {
    if (ascii::EqualsNoCase(class_name, standard)) return true;
  }
  return false;
}

// A window to make. A class named "Edit", "Button", "ListBox" or "Static" makes that standard
// control; any other name a plain window of that class (registered on first use).
struct WindowRequest {
  std::string class_name = kWindowClass;
  std::string caption;  // UTF-8
  Hwnd parent = 0;      // 0: a top-level window
  DWORD style = 0;      // the control's own style bits (BS_, LBS_, ES_) and WS_GROUP
  int id = 0;
  WindowRect place = {0, 0, 300, 200};  // a child's relative to its parent's client area
  bool visible = true;
};

// A menu of a menu bar: its text and its items, each a text ("&" before the mnemonic, a Tab
// before the shortcut text) with its command id; an item without a text is a separator.
struct MenuRequest {
  std::string text;
  std::vector<std::pair<std::string, UINT>> items;
};

// The menu bar of the second process's window, and of the first's in the cases of menus.
inline const std::vector<MenuRequest>& TableMenuBar() {
  static const std::vector<MenuRequest> menus = {
      {"&File", {{"&Open...\tCtrl+O", 101}, {"", 0}, {"E&xit", 102}}},
      {"&Help", {{"&About the Other", 201}, {"Caf\xC3\xA9 &Menu", 202}}},
  };
  return menus;
}

// The windows and memory that the second process makes (MakeOtherScene) and tells of.
struct OtherScene {
  DWORD process_id = 0;
  Hwnd window = 0;           // a top-level window, kOtherCaption, with TableMenuBar()
  Hwnd edit = 0;             // an edit box made with the text kOtherEditText
  Hwnd button = 0;           // a push button, kOtherButtonText
  Hwnd label = 0;            // a static control, kOtherLabelText
  Hwnd list = 0;             // a list box with the items kOtherItems
  std::uint64_t memory = 0;  // kOtherMemorySize bytes: byte i holds OtherMemoryByte(i)
};

constexpr char kOtherCaption[] = "Other process";
constexpr char kOtherEditText[] = "created";
constexpr char kOtherButtonText[] = "Press";
constexpr char kOtherLabelText[] = "Label";
constexpr const char* kOtherItems[] = {"alpha", "Caf\xC3\xA9 au lait", "\xE6\x97\xA5\xE6\x9C\xAC"};
constexpr std::size_t kOtherMemorySize = 4096;  // one page
constexpr std::uint8_t OtherMemoryByte(std::size_t i) {
  return static_cast<std::uint8_t>(i * 7 + 1);
}

class WindowMaker {
 public:
  virtual ~WindowMaker() = default;
  // A new window of this process, or 0.
  virtual Hwnd Make(const WindowRequest& request) = 0;
  virtual void Destroy(Hwnd hwnd) = 0;
  // Gives `hwnd`, a top-level window of this maker, the menu bar `menus`. False when it cannot.
  virtual bool SetMenuBar(Hwnd hwnd, const std::vector<MenuRequest>& menus) = 0;
  // The notifications (WM_COMMAND) that a plain window of this maker heard since the last
  // call, oldest first: the sender's id and the notification code.
  struct Notification {
    int id = 0;
    WPARAM code = 0;
  };
  virtual std::vector<Notification> TakeHeard(Hwnd hwnd) = 0;
  // Runs the messages posted to this process's windows.
  virtual void Pump() = 0;
  virtual DWORD ProcessId() = 0;
  // New memory of this process holding `bytes`; its address, or 0.
  virtual std::uint64_t Allocate(std::string_view bytes) = 0;
  // The second process, made on first use; it lives as long as the maker.
  virtual const OtherScene& Other() = 0;
};

// Makes the second process's windows and memory with that process's maker.
OtherScene MakeOtherScene(WindowMaker& maker);

}  // namespace idle::conformance
