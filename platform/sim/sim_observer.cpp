#include "idle/platform/sim/sim_observer.h"

#include <utility>

#include "idle/platform/codepage.h"
#include "idle/platform/sim/sim_controls.h"
#include "idle/platform/sim/sim_menus.h"
#include "idle/platform/sim/sim_window_table.h"

namespace idle {

// The handle must be in the table, for the result of Find is used unchecked; View tests it first.
SimWindowView SimObserver::ViewOf(Hwnd hwnd) const {
  const SimWindow& window = *windows_.Find(hwnd);
  SimWindowView view;
  view.hwnd = window.hwnd;
  view.class_name = AnsiToUtf8(window.class_name);
  view.text = AnsiToUtf8(window.text);
  view.tooltip = AnsiToUtf8(window.tooltip);
  view.visible = window.visible;
  view.topmost = window.topmost;
  view.process_id = window.process_id;
  view.place = window.place;
  if (window.control) window.control->Show(view);
  // Show runs before this, so a menu that the control has filled in is kept.
  if (window.parent == 0 && view.menu.empty()) view.menu = menus_.MenuBarView(hwnd);
  for (Hwnd child : window.children) view.children.push_back(ViewOf(child));
  return view;
}

std::vector<SimWindowView> SimObserver::Windows() const {
  std::vector<SimWindowView> views;
  for (Hwnd hwnd : windows_.TopLevel()) views.push_back(ViewOf(hwnd));
  return views;
}

std::optional<SimWindowView> SimObserver::View(Hwnd hwnd) const {
  if (windows_.Find(hwnd) == nullptr) return std::nullopt;
  return ViewOf(hwnd);
}

int SimObserver::AddChangeListener(ChangeListener listener) {
  const int id = next_listener_++;
  listeners_[id] = std::move(listener);
  return id;
}

void SimObserver::RemoveChangeListener(int id) { listeners_.erase(id); }

void SimObserver::Changed() {
  ++change_count_;
  if (listeners_.empty()) return;
  const auto listeners = listeners_;  // a listener may remove itself
  // Looping over the copy, a listener removed during this round is still called in it, and one
  // added waits for the next change.
  for (const auto& [id, listener] : listeners) listener();
}

}  // namespace idle
