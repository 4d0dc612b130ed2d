#pragma once
// The standard controls of the simulated desktop: what DefaultHandler does for a window based
// on "ListBox", "Button" or "Edit" beyond a plain window's default. Each control keeps its own
// state (items and selection, check, a press not yet let go) and shows it to the observer.
//
// A control tells its parent what happened with a message, whose handler may destroy the
// control's window: after SimWindowTable::NotifyParent a control touches no window record.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/api.h"
#include "platform/sim/sim_observer.h"
#include "platform/sim/sim_window_table.h"

namespace idle {

class SimControl {
 public:
  virtual ~SimControl() = default;
  // The control's answer to a message that its window's procedure passed on, or nullopt where
  // the plain window's default answers.
  virtual std::optional<LRESULT> Message(SimWindowTable& windows, SimWindow& window, UINT msg,
                                         WPARAM wparam, LPARAM lparam) = 0;
  // Adds the control's own state to what an observer sees of its window.
  virtual void Show(SimWindowView& view) const {}
};

// The control of a window based on `base_class` (any letter case) with the Windows `style`,
// or null for a plain window. "Static" is one: it shows a text and answers nothing more.
std::shared_ptr<SimControl> MakeControl(std::string_view base_class, DWORD style);

// LB_ messages; a double click tells the parent LBN_DBLCLK. Single selection.
class SimListBox : public SimControl {
 public:
  std::optional<LRESULT> Message(SimWindowTable& windows, SimWindow& window, UINT msg,
                                 WPARAM wparam, LPARAM lparam) override;
  void Show(SimWindowView& view) const override;

 private:
  struct Item {
    std::string text;
    LPARAM data = 0;
  };
  std::vector<Item> items_;
  int current_ = -1;  // the selected item
};

// BM_GETCHECK and BM_SETCHECK; a press and its release, by the mouse or the space key, tell
// the parent BN_CLICKED.
class SimButton : public SimControl {
 public:
  std::optional<LRESULT> Message(SimWindowTable& windows, SimWindow& window, UINT msg,
                                 WPARAM wparam, LPARAM lparam) override;
  void Show(SimWindowView& view) const override;

 private:
  LRESULT check_ = BST_UNCHECKED;
  // Pressed and not yet let go, by the mouse and by the space key.
  bool mouse_down_ = false;
  bool space_down_ = false;
};

// WM_CHAR types at the caret: a character goes in before it, a backspace takes the one
// before it; control characters type nothing (a multiline box too, here). The caret starts at
// the start, and WM_SETTEXT puts it back there. Each change tells the parent EN_UPDATE and then
// EN_CHANGE, except a WM_SETTEXT to a multiline box (ES_MULTILINE), which tells nothing.
class SimEdit : public SimControl {
 public:
  explicit SimEdit(DWORD style) : style_(style) {}
  std::optional<LRESULT> Message(SimWindowTable& windows, SimWindow& window, UINT msg,
                                 WPARAM wparam, LPARAM lparam) override;

 private:
  DWORD style_;
  std::size_t caret_ = 0;  // a byte index in the text: one character of the code page
};

}  // namespace idle
