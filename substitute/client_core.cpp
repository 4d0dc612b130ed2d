#include "idle/substitute/client_core.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "idle/platform/ascii.h"

namespace idle {

// Blanks inside the text stay: " Bob Smith\r\n" gives "Bob Smith".
std::string TrimTyped(std::string_view text) {
  return std::string(
      ascii::TrimIf(text, [](char c) { return ascii::IsBlank(c) || c == '\r' || c == '\n'; }));
}

ClientCore::ClientCore(Host& host, ClientSettings settings)
    : host_(host), settings_(std::move(settings)) {}

Hwnd ClientCore::Make(const char* class_name, const std::string& caption, Hwnd parent,
                      WindowHandler handler, const char* base_class, int id) {
  WindowSpec spec;
  spec.class_name = class_name;
  spec.caption = caption;
  spec.parent = parent;
  spec.base_class = base_class;
  spec.id = id;
  spec.handler = std::move(handler);
  return MakeWindow(std::move(spec));
}

Hwnd ClientCore::MakeWindow(WindowSpec spec) {
  if (closed_) return 0;  // nothing opens once it has quit
  // Even a window with no behaviour of its own needs Pass, or its destruction would not reach
  // Forget.
  if (!spec.handler) {
    spec.handler = [this](Hwnd h, UINT m, WPARAM w, LPARAM l) { return Pass(h, m, w, l); };
  }
  const Hwnd hwnd = host_.NewWindow(spec);
  if (hwnd == 0) return 0;
  if (spec.parent == 0) top_level_.insert(hwnd);
  if (spec.parent == 0 || (spec.parent == window_area_ && window_area_ != 0)) {
    own_windows_[hwnd] = spec.class_name;
    // One made without its caption opens, for the record, when it gets it.
    if (spec.caption.empty()) {
      uncaptioned_.insert(hwnd);
    } else {
      records_.Add(WindowRecord{true, spec.class_name, spec.caption, Now()});
    }
  }
  return hwnd;
}

bool ClientCore::Caption(Hwnd hwnd, const std::string& caption) {
  if (std::find(faults_.never_opens.begin(), faults_.never_opens.end(), caption) !=
      faults_.never_opens.end()) {
    // Made whole, but never shown under its caption: it goes as if it had never been.
    uncaptioned_.erase(hwnd);
    // Erased before the window is destroyed, so that Forget finds no entry and records no closing
    // for a window that was never recorded as open.
    own_windows_.erase(hwnd);
    host_.DestroyWindow(hwnd);
    return false;
  }
  host_.SetText(hwnd, caption);
  // Only the first caption counts as the opening; a later call finds nothing to erase and just
  // changes the text.
  if (uncaptioned_.erase(hwnd) != 0) {
    records_.Add(WindowRecord{true, own_windows_[hwnd], caption, Now()});
  }
  return true;
}

// The slot is kept by reference until the window is destroyed, so it must outlive the window. A
// result of 0 tells the caller to add no children, whether the window was already open or could
// not be made.
Hwnd ClientCore::OpenOnce(Hwnd& slot, Hwnd area) {
  if (slot != 0) {
    host_.BringToTop(slot);
    return 0;
  }
  slot = Make("AOL Child", "", area);  // captioned once whole, by the family
  if (slot == 0) return 0;
  WhenDestroyed(slot, [&slot] { slot = 0; });
  host_.BringToTop(slot);
  return slot;
}

Hwnd ClientCore::AddIcon(Hwnd parent, const std::string& tooltip, std::function<void()> action) {
  WindowSpec spec;
  spec.class_name = "_AOL_Icon";
  spec.tooltip = tooltip;
  spec.parent = parent;
  spec.handler = [this](Hwnd h, UINT m, WPARAM w, LPARAM l) { return IconHandler(h, m, w, l); };
  const Hwnd icon = MakeWindow(std::move(spec));
  if (icon != 0 && action) icon_actions_[icon] = std::move(action);
  return icon;
}

LRESULT ClientCore::IconHandler(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_LBUTTONDOWN) {
    pressed_icons_.insert(hwnd);
    return 0;
  }
  if (msg == WM_LBUTTONUP) {
    // An icon acts when the button that was pressed on it is let go.
    if (pressed_icons_.erase(hwnd) == 0) return 0;
    auto it = icon_actions_.find(hwnd);
    if (it == icon_actions_.end()) {
      Count(Happening::kClick);
      return 0;
    }
    const std::function<void()> action = it->second;  // the action may destroy the icon
    action();
    Count(Happening::kClick);
    return 0;
  }
  return Pass(hwnd, msg, wparam, lparam);
}

Hwnd ClientCore::AddCheckbox(Hwnd parent, const std::string& caption, bool checked,
                             std::function<void(bool checked)> clicked) {
  const Hwnd box =
      Make("_AOL_Checkbox", caption, parent,
           [this](Hwnd h, UINT m, WPARAM w, LPARAM l) { return CheckboxHandler(h, m, w, l); });
  if (box != 0) checkboxes_[box] = Checkbox{checked, false, std::move(clicked)};
  return box;
}

bool ClientCore::Checked(Hwnd box) const {
  auto it = checkboxes_.find(box);
  return it != checkboxes_.end() && it->second.checked;
}

LRESULT ClientCore::CheckboxHandler(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  auto it = checkboxes_.find(hwnd);
  if (it == checkboxes_.end()) return Pass(hwnd, msg, wparam, lparam);
  Checkbox& box = it->second;
  switch (msg) {
    case BM_GETCHECK:
      return box.checked ? BST_CHECKED : BST_UNCHECKED;
    case BM_SETCHECK:
      box.checked = wparam != 0;  // the client's own box: any value but 0 checks it
      return 0;
    case WM_LBUTTONDOWN:
      box.pressed = true;
      return 0;
    case WM_LBUTTONUP: {
      if (!box.pressed) return 0;
      box.pressed = false;
      if (IgnoresClick(hwnd)) {
        Count(Happening::kClick);
        return 0;
      }
      box.checked = !box.checked;
      const bool checked = box.checked;
      const std::function<void(bool)> clicked = box.clicked;  // it may destroy the box
      records_.Add(CheckboxClickRecord{host_.Text(hwnd), checked, Now()});
      if (clicked) clicked(checked);
      Count(Happening::kClick);
      return 0;
    }
    default:
      return Pass(hwnd, msg, wparam, lparam);
  }
}

LRESULT ClientCore::Pass(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_CLOSE) records_.Add(ClosedRecord{host_.Text(hwnd), Now()});
  // Forget runs before the default handling, while the caption can still be read for the closing
  // record.
  if (msg == WM_DESTROY) Forget(hwnd);
  return host_.DefaultHandler(hwnd, msg, wparam, lparam);
}

void ClientCore::DestroyUnrecorded(Hwnd hwnd) {
  own_windows_.erase(hwnd);
  host_.DestroyWindow(hwnd);
}

void ClientCore::WhenDestroyed(Hwnd hwnd, std::function<void()> forget) {
  if (hwnd != 0) forgetters_.emplace(hwnd, std::move(forget));
}

void ClientCore::Forget(Hwnd hwnd) {
  const auto [first, last] = forgetters_.equal_range(hwnd);
  std::vector<std::function<void()>> forget;
  for (auto it = first; it != last; ++it) forget.push_back(std::move(it->second));
  forgetters_.erase(first, last);
  for (const auto& action : forget) action();
  icon_actions_.erase(hwnd);
  pressed_icons_.erase(hwnd);
  checkboxes_.erase(hwnd);
  clicks_let_by_.erase(hwnd);
  top_level_.erase(hwnd);
  uncaptioned_.erase(hwnd);
  auto own = own_windows_.find(hwnd);
  if (own != own_windows_.end()) {
    records_.Add(WindowRecord{false, own->second, host_.Text(hwnd), Now()});
    own_windows_.erase(own);
  }
}

void ClientCore::After(double delay, std::function<void()> action) {
  // The callback needs its own timer's id, which is known only once StartTimer returns; both share
  // this holder, filled in afterwards. The callback must therefore not run inside StartTimer.
  auto id = std::make_shared<TimerId>(0);
  *id = host_.StartTimer(delay, [this, id, action = std::move(action)] {
    // Dropped first, so that an action that calls Close does not stop the timer it is running
    // from.
    timers_.erase(*id);
    action();
  });
  timers_.insert(*id);
}

void ClientCore::OpenAfter(double delay, std::function<void()> open) {
  // Each part counts as 0 when negative, so one cannot shorten the other: a delay of -1 with a
  // window delay of 2 waits 2 seconds, not 1.
  const double total = std::max(0.0, delay) + std::max(0.0, faults_.window_delay);
  if (total <= 0) {
    open();
  } else {
    After(total, std::move(open));
  }
}

void ClientCore::BringUpOrOpen(const Hwnd& slot, std::function<void()> open) {
  if (slot != 0) {
    host_.BringToTop(slot);
    return;
  }
  OpenAfter(0, std::move(open));
}

void ClientCore::SetFaults(OwnFaults faults) {
  faults_ = std::move(faults);
  // With 0 the client still quits from a timer, not within this call.
  if (faults_.quit_after >= 0) After(faults_.quit_after, [this] { Close(); });
}

Hwnd ClientCore::OldestWindowOf(const std::string& caption) {
  for (const bool top : {false, true}) {
    for (const auto& [hwnd, class_name] : own_windows_) {  // by handle: the oldest first
      if (top_level_.count(hwnd) == (top ? 1u : 0u) && uncaptioned_.count(hwnd) == 0 &&
          host_.Text(hwnd) == caption) {
        return hwnd;
      }
    }
  }
  return 0;
}

bool ClientCore::IgnoresClick(Hwnd box) {
  std::uint64_t& let_by = clicks_let_by_[box];
  if (let_by >= faults_.ignored_checkbox_clicks) return false;
  ++let_by;
  return true;
}

void ClientCore::Count(Happening what) {
  if (closed_) return;
  const std::uint64_t count = ++counts_[what];
  // A listener may add listeners: hear those there were.
  const std::vector<CountListener> listeners = count_listeners_;
  for (const CountListener& listener : listeners) listener(what, count);
}

void ClientCore::Close() {
  if (closed_) return;
  // Set before anything is torn down: what runs during the destruction below can open no window,
  // and a nested Close returns at once.
  closed_ = true;
  records_.Close();
  for (TimerId id : timers_) host_.StopTimer(id);
  timers_.clear();
  // The newest first: the frame, made first, goes last.
  const std::vector<Hwnd> windows(top_level_.rbegin(), top_level_.rend());
  // Walks a copy, since each WM_DESTROY that reaches Forget erases from top_level_.
  for (Hwnd window : windows) host_.DestroyWindow(window);
}

}  // namespace idle
