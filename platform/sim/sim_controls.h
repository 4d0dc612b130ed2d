#pragma once
// The standard controls of the simulated desktop: what DefaultHandler does for a window based
// on "ListBox", "ComboBox", "Button" or "Edit" beyond a plain window's default, in the kind that
// the window's Windows style gives. Each control keeps its own state (items and selection, check,
// a press not yet let go, a caret) and shows it to the observer.
//
// A control tells its parent what happened with a message, whose handler may destroy the
// control's window: after a message it sends, a control touches no window record.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "idle/platform/api.h"
#include "idle/platform/sim/sim_observer.h"
#include "idle/platform/sim/sim_window_table.h"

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
  // Whether the control keeps its text itself, leaving the name that the system keeps of its
  // window empty (SimWindow::name).
  virtual bool KeepsOwnText() const { return false; }
};

// The control of a window based on `base_class` (any letter case) with the Windows `style`,
// or null for a plain window. "Static" is one: it shows a text and answers nothing more.
std::shared_ptr<SimControl> MakeControl(std::string_view base_class, DWORD style);

// The LB_ messages of a single-selection list box, its items kItemHeight pixels high from the
// top. A press takes the keyboard focus, and the parent hears LBN_SETFOCUS (LBN_KILLFOCUS when
// another control takes it), with LBS_NOTIFY or without. A press on an item selects it; with
// LBS_NOTIFY the parent hears LBN_SELCHANGE once, when the press is let go (whether or not it
// changed the selection), and LBN_DBLCLK of a double click.
// With LBS_SORT, LB_ADDSTRING puts the item in its place, letter case aside (LB_INSERTSTRING
// puts it where it is told).
class SimListBox : public SimControl {
 public:
  static constexpr int kItemHeight = 16;

  explicit SimListBox(DWORD style) : style_(style) {}
  std::optional<LRESULT> Message(SimWindowTable& windows, SimWindow& window, UINT msg,
                                 WPARAM wparam, LPARAM lparam) override;
  void Show(SimWindowView& view) const override;

 private:
  struct Item {
    std::string text;
    LPARAM data = 0;
  };
  // Where LB_ADDSTRING puts `text`.
  long long AddPosition(std::string_view text) const;
  // Selects item `index` (-1: none); true when that changed the selection.
  bool Select(SimWindowTable& windows, long long index);

  DWORD style_;
  std::vector<Item> items_;
  int current_ = -1;      // the selected item
  bool pressed_ = false;  // a press on an item, not yet let go
};

// The CB_ messages of a combo box's list part: its items, in the order given (CB_ADDSTRING
// adds at the end, CB_INSERTSTRING where it is told), and the one selected. Its edit field is
// a child window of its own, as the client's combo boxes have it; a selection does not write
// into it.
class SimComboBox : public SimControl {
 public:
  std::optional<LRESULT> Message(SimWindowTable& windows, SimWindow& window, UINT msg,
                                 WPARAM wparam, LPARAM lparam) override;
  void Show(SimWindowView& view) const override;

 private:
  std::vector<std::string> items_;
  int current_ = -1;  // the selected item
};

// A button of the kind its style gives (BS_TYPEMASK). A press by the mouse takes the keyboard
// focus, which a button without BS_NOTIFY tells no one of. A click is a press and its release,
// by the mouse (let go over the button) or by the space key: an automatic check box, 3-state
// box or radio button then changes its check, and the parent hears BN_CLICKED.
// BM_SETCHECK takes at most the highest state of the kind (none for a push button, checked for
// a check box or radio button, indeterminate for a 3-state box); checking an automatic radio
// button clears the other ones of its group (the siblings from the one with WS_GROUP at or
// before it to the next one with WS_GROUP).
class SimButton : public SimControl {
 public:
  explicit SimButton(DWORD style) : kind_(style & BS_TYPEMASK) {}
  std::optional<LRESULT> Message(SimWindowTable& windows, SimWindow& window, UINT msg,
                                 WPARAM wparam, LPARAM lparam) override;
  void Show(SimWindowView& view) const override;
  DWORD kind() const { return kind_; }

 private:
  LRESULT HighestCheck() const;
  // The check that a click gives, or nullopt for a kind that a click does not check.
  std::optional<LRESULT> CheckAfterClick() const;
  void ClearGroup(SimWindowTable& windows, const SimWindow& window);

  DWORD kind_;
  LRESULT check_ = BST_UNCHECKED;
  bool pressed_ = false;  // by the mouse or the space key, not yet let go
};

// An edit box keeps its text itself: the system keeps no name of its window, so that another
// process's GetWindowTextA reads nothing of it, as Windows documents. A press takes the keyboard
// focus: the parent hears EN_SETFOCUS (EN_KILLFOCUS when another control takes it).
// WM_CHAR types at the caret and answers 1 (as Wine's; Windows documents no answer): a
// character goes in before it, a backspace takes the one before it; control characters type
// nothing (a multiline box too, here). The caret starts at
// the start, and WM_SETTEXT puts it back there. Each change tells the parent EN_UPDATE and then
// EN_CHANGE, except a WM_SETTEXT to a multiline box (ES_MULTILINE), which tells nothing.
class SimEdit : public SimControl {
 public:
  explicit SimEdit(DWORD style) : style_(style) {}
  std::optional<LRESULT> Message(SimWindowTable& windows, SimWindow& window, UINT msg,
                                 WPARAM wparam, LPARAM lparam) override;
  bool KeepsOwnText() const override { return true; }

 private:
  DWORD style_;
  std::size_t caret_ = 0;  // a byte index in the text: one character of the code page
};

}  // namespace idle
