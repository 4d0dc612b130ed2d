#pragma once
// The observer face of the simulated desktop: the windows as a viewer sees them, and the count
// of changes with listeners that hear of each one. Every change of a window (created,
// destroyed, text, visibility, z-order, place, items, check) counts once and calls the
// listeners afterwards; a listener may read the desktop but should change nothing.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/api.h"
#include "platform/host.h"

namespace idle {

class SimWindowTable;

// A window as an observer sees it. Texts are UTF-8.
struct SimWindowView {
  Hwnd hwnd = 0;
  std::string class_name;
  std::string text;
  std::string tooltip;   // what the window does, in a word or two ("" for none)
  bool visible = false;  // its own flag; IsWindowVisible also asks its ancestors
  bool topmost = false;
  DWORD process_id = 0;
  WindowRect place;
  std::vector<std::string> items;       // a list box's items
  LRESULT check = BST_UNCHECKED;        // a button's check state
  std::vector<SimWindowView> children;  // in z-order, topmost first
};

class SimObserver {
 public:
  using ChangeListener = std::function<void()>;

  explicit SimObserver(const SimWindowTable& windows) : windows_(windows) {}

  // The top-level windows in z-order with their trees.
  std::vector<SimWindowView> Windows() const;
  std::optional<SimWindowView> View(Hwnd hwnd) const;

  std::uint64_t ChangeCount() const { return change_count_; }
  int AddChangeListener(ChangeListener listener);
  void RemoveChangeListener(int id);
  // Counts one change and tells the listeners.
  void Changed();

 private:
  SimWindowView ViewOf(Hwnd hwnd) const;

  const SimWindowTable& windows_;
  std::uint64_t change_count_ = 0;
  std::map<int, ChangeListener> listeners_;
  int next_listener_ = 1;
};

}  // namespace idle
