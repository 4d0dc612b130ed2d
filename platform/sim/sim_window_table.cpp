#include "idle/platform/sim/sim_window_table.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

#include "idle/platform/ascii.h"
#include "idle/platform/sim/sim_controls.h"
#include "idle/platform/sim/sim_letter_case.h"

namespace idle {

int CopyText(std::string_view text, char* buffer, long long size) {
  if (buffer == nullptr || size <= 0) return 0;
  const std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(size - 1));
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}

SimWindowTable::SimWindowTable(std::function<void()> changed) : changed_(std::move(changed)) {}

SimWindowTable::~SimWindowTable() = default;

SimWindow* SimWindowTable::Find(Hwnd hwnd) {
  if (hwnd == 0) return nullptr;
  auto it = windows_.find(hwnd);
  return it == windows_.end() ? nullptr : it->second.get();
}

const SimWindow* SimWindowTable::Find(Hwnd hwnd) const {
  return const_cast<SimWindowTable*>(this)->Find(hwnd);
}

std::list<Hwnd>* SimWindowTable::Siblings(const SimWindow& window) {
  if (window.parent == 0) return &top_level_;
  SimWindow* parent = Find(window.parent);
  return parent == nullptr ? nullptr : &parent->children;
}

// ---- making and destroying ----

Hwnd SimWindowTable::NewWindow(DWORD process_id, const WindowSpec& spec) {
  SimWindow* parent = nullptr;
  if (spec.parent != 0) {
    parent = Find(spec.parent);
    if (parent == nullptr || parent->destroying) return 0;
  }
  auto window = std::make_unique<SimWindow>();
  window->hwnd = next_hwnd_++;
  window->class_name = spec.class_name;
  window->text = spec.caption;
  window->tooltip = spec.tooltip;
  window->parent = spec.parent;
  window->visible = spec.visible;
  window->process_id = process_id;
  window->place = spec.place;
  window->id = spec.id;
  window->style = spec.style;
  if (spec.handler) window->handler = std::make_shared<WindowHandler>(spec.handler);
  window->control =
      MakeControl(spec.base_class.empty() ? spec.class_name : spec.base_class, spec.style);
  if (window->control == nullptr || !window->control->KeepsOwnText()) window->name = spec.caption;
  const Hwnd hwnd = window->hwnd;
  if (parent != nullptr) {
    window->entry = parent->children.insert(parent->children.end(), hwnd);  // below its siblings
  } else {
    window->entry = top_level_.insert(FirstPlain(top_level_, 0), hwnd);  // under the topmost
  }
  windows_.emplace(hwnd, std::move(window));
  Changed();
  return hwnd;
}

BOOL SimWindowTable::DestroyWindow(Hwnd hwnd) {
  SimWindow* window = Find(hwnd);
  if (window == nullptr || window->destroying) return 0;
  window->destroying = true;
  FocusLeaves(hwnd);
  // The window first, then its children, as Windows sends WM_DESTROY. A handler may destroy
  // other windows meanwhile, this one's children too: look everything up afresh.
  SendMessageA(hwnd, WM_DESTROY, 0, 0);
  for (;;) {
    window = Find(hwnd);
    Hwnd next = 0;
    for (Hwnd child : window->children) {
      if (!Find(child)->destroying) {
        next = child;
        break;
      }
    }
    if (next == 0) break;
    DestroyWindow(next);
  }
  window = Find(hwnd);
  if (std::list<Hwnd>* siblings = Siblings(*window)) siblings->erase(window->entry);
  // Children still being destroyed further up the call stack outlive this entry briefly; they
  // find no parent when they unlink themselves.
  windows_.erase(hwnd);
  Changed();
  return 1;
}

// ---- messages ----

LRESULT SimWindowTable::SendMessageA(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  SimWindow* window = Find(hwnd);
  if (window == nullptr) return 0;
  const std::shared_ptr<WindowHandler> handler = window->handler;
  if (handler) return (*handler)(hwnd, msg, wparam, lparam);
  return DefaultHandler(hwnd, msg, wparam, lparam);
}

LRESULT SimWindowTable::DefaultHandler(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  SimWindow* window = Find(hwnd);
  if (window == nullptr) return 0;
  if (const std::shared_ptr<SimControl> control = window->control) {
    if (const auto answer = control->Message(*this, *window, msg, wparam, lparam)) return *answer;
  }
  switch (msg) {
    case WM_SETTEXT: {
      const char* text = reinterpret_cast<const char*>(lparam);
      window->text = text == nullptr ? std::string() : std::string(text);
      window->name = window->text;
      Changed();
      return 1;
    }
    case WM_GETTEXT:
      return CopyText(window->text, reinterpret_cast<char*>(lparam),
                      static_cast<long long>(wparam));
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(window->text.size());
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_SYSCOMMAND:
      // SC_MOVE with any low bits is the move by the mouse; nothing is dragged here.
      if ((wparam & 0xFFF0) == SC_CLOSE) SendMessageA(hwnd, WM_CLOSE, 0, 0);
      return 0;
    default:
      return 0;
  }
}

void SimWindowTable::NotifyParent(Hwnd hwnd, WPARAM code) {
  const SimWindow* window = Find(hwnd);
  if (window == nullptr || window->parent == 0) return;
  SendMessageA(window->parent, WM_COMMAND, MakeCommandWparam(window->id, code),
               static_cast<LPARAM>(hwnd));
}

void SimWindowTable::TakeFocus(Hwnd hwnd) {
  if (const SimWindow* window = Find(hwnd)) MoveFocus(window->process_id, hwnd);
}

void SimWindowTable::MoveFocus(DWORD process, Hwnd to) {
  const Hwnd had = focus_[process];
  if (had == to) return;
  focus_[process] = to;
  // Either handler may destroy windows or move the focus again: the one told it has the focus
  // is the one that has it then.
  if (Find(had) != nullptr) SendMessageA(had, WM_KILLFOCUS, to, 0);
  if (to != 0 && Find(to) != nullptr && focus_[process] == to) {
    SendMessageA(to, WM_SETFOCUS, Find(had) != nullptr ? had : 0, 0);
  }
}

void SimWindowTable::FocusLeaves(Hwnd hwnd) {
  const SimWindow* window = Find(hwnd);
  const auto focus = focus_.find(window->process_id);
  if (focus == focus_.end()) return;
  bool inside = false;
  for (const SimWindow* w = Find(focus->second); w != nullptr && !inside; w = Find(w->parent)) {
    inside = w->hwnd == hwnd;
  }
  if (!inside) return;
  const SimWindow* parent = Find(window->parent);
  const bool to_parent = parent != nullptr && parent->process_id == window->process_id;
  MoveFocus(window->process_id, to_parent ? parent->hwnd : 0);
}

// ---- texts ----

void SimWindowTable::SetText(Hwnd hwnd, std::string_view text) {
  const std::string copy(text);
  SendMessageA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(copy.c_str()));
}

void SimWindowTable::AppendText(Hwnd hwnd, std::string_view text) {
  SimWindow* window = Find(hwnd);
  if (window == nullptr) return;
  window->text += text;
  // The name follows the text, as after WM_SETTEXT, but for a control that keeps its own text
  // (an edit box), which has none.
  if (window->control == nullptr || !window->control->KeepsOwnText()) window->name += text;
  Changed();
}

std::string SimWindowTable::Text(Hwnd hwnd) const {
  const SimWindow* window = Find(hwnd);
  return window == nullptr ? std::string() : window->text;
}

// Windows asks a window of another process for nothing here, so that a hung owner cannot hang
// the caller: it reads the name it keeps, which an edit box has none of (Windows documents that
// GetWindowText reads nothing of another program's edit control).
int SimWindowTable::GetWindowTextA(DWORD caller, Hwnd hwnd, char* buffer, int max_count) {
  if (buffer == nullptr || max_count <= 0) return 0;
  buffer[0] = '\0';
  const SimWindow* window = Find(hwnd);
  if (window == nullptr) return 0;
  if (window->process_id == caller) {
    return static_cast<int>(SendMessageA(hwnd, WM_GETTEXT, static_cast<WPARAM>(max_count),
                                         reinterpret_cast<LPARAM>(buffer)));
  }
  return CopyText(window->name, buffer, max_count);
}

int SimWindowTable::GetWindowTextLengthA(DWORD caller, Hwnd hwnd) {
  const SimWindow* window = Find(hwnd);
  if (window == nullptr) return 0;
  if (window->process_id == caller) {
    return static_cast<int>(SendMessageA(hwnd, WM_GETTEXTLENGTH, 0, 0));
  }
  return static_cast<int>(window->name.size());
}

// ---- lookups ----

Hwnd SimWindowTable::FindWindowExA(Hwnd parent, Hwnd child_after, const char* class_name,
                                   const char* window_name) const {
  const std::list<Hwnd>* list = &top_level_;
  if (parent != 0) {
    const SimWindow* p = Find(parent);
    if (p == nullptr) return 0;
    list = &p->children;
  }
  auto it = list->begin();
  if (child_after != 0) {
    const SimWindow* after = Find(child_after);
    if (after == nullptr || after->parent != parent) return 0;  // not a child of this parent
    it = std::next(std::list<Hwnd>::const_iterator(after->entry));
  }
  for (; it != list->end(); ++it) {
    const SimWindow* w = Find(*it);
    if (class_name != nullptr && !ascii::EqualsNoCase(w->class_name, class_name)) continue;
    if (window_name != nullptr && !ansi_case::EqualsNoCase(w->name, window_name)) continue;
    return w->hwnd;
  }
  return 0;
}

DWORD SimWindowTable::GetWindowThreadProcessId(Hwnd hwnd, DWORD* process_id) const {
  const SimWindow* window = Find(hwnd);
  if (window == nullptr) {
    if (process_id != nullptr) *process_id = 0;
    return 0;
  }
  if (process_id != nullptr) *process_id = window->process_id;
  return window->process_id + 4;  // each process has one thread
}

// ---- visibility, z-order and place ----

BOOL SimWindowTable::IsWindowVisible(Hwnd hwnd) const {
  for (const SimWindow* w = Find(hwnd); w != nullptr; w = Find(w->parent)) {
    if (!w->visible) return 0;
    if (w->parent == 0) return 1;
  }
  return 0;
}

BOOL SimWindowTable::ShowWindow(Hwnd hwnd, int cmd_show) {
  SimWindow* window = Find(hwnd);
  if (window == nullptr) return 0;
  const bool was_visible = window->visible;
  window->visible = cmd_show != SW_HIDE;
  if (window->visible != was_visible) Changed();
  return was_visible ? 1 : 0;
}

std::list<Hwnd>::iterator SimWindowTable::FirstPlain(std::list<Hwnd>& siblings, Hwnd except) {
  return std::find_if(siblings.begin(), siblings.end(),
                      [&](Hwnd h) { return h != except && !Find(h)->topmost; });
}

void SimWindowTable::PlaceInZOrder(SimWindow& window, Hwnd insert_after) {
  std::list<Hwnd>* siblings = Siblings(window);
  if (siblings == nullptr || insert_after == window.hwnd) return;
  siblings->erase(window.entry);
  std::list<Hwnd>::iterator at;
  if (insert_after == HWND_TOPMOST) {
    window.topmost = true;
    at = siblings->begin();
  } else if (insert_after == HWND_NOTOPMOST) {
    window.topmost = false;
    at = FirstPlain(*siblings, window.hwnd);
  } else if (insert_after == HWND_TOP) {
    at = window.topmost ? siblings->begin() : FirstPlain(*siblings, window.hwnd);
  } else if (insert_after == HWND_BOTTOM) {
    window.topmost = false;  // a window sent to the bottom is no longer topmost
    at = siblings->end();
  } else {
    // Right below the given sibling, joining its group.
    const SimWindow* after = Find(insert_after);
    window.topmost = after->topmost;
    at = std::next(after->entry);
  }
  window.entry = siblings->insert(at, window.hwnd);
}

BOOL SimWindowTable::SetWindowPos(Hwnd hwnd, Hwnd insert_after, int x, int y, int cx, int cy,
                                  UINT flags) {
  SimWindow* window = Find(hwnd);
  if (window == nullptr) return 0;
  const bool reorders = (flags & SWP_NOZORDER) == 0;
  if (reorders && insert_after != HWND_TOP && insert_after != HWND_BOTTOM &&
      insert_after != HWND_TOPMOST && insert_after != HWND_NOTOPMOST) {
    const SimWindow* after = Find(insert_after);
    if (after == nullptr) return 0;
    if (after->parent != window->parent) return 1;  // no sibling: Windows does nothing at all
  }
  if (reorders) PlaceInZOrder(*window, insert_after);
  // A top-level window that the call activates goes on top of its group, as Windows documents
  // for a call without SWP_NOACTIVATE. A child window is never activated.
  if (window->parent == 0 && (flags & (SWP_NOACTIVATE | SWP_HIDEWINDOW)) == 0) {
    PlaceInZOrder(*window, HWND_TOP);
  }
  if ((flags & SWP_NOMOVE) == 0) {
    window->place.x = x;
    window->place.y = y;
  }
  if ((flags & SWP_NOSIZE) == 0) {
    window->place.width = cx;
    window->place.height = cy;
  }
  if ((flags & SWP_SHOWWINDOW) != 0) window->visible = true;
  if ((flags & SWP_HIDEWINDOW) != 0) window->visible = false;
  Changed();
  // The window hears of the change once it is made, as Windows tells it.
  WINDOWPOS changed{hwnd, insert_after, x, y, cx, cy, flags};
  SendMessageA(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&changed));
  return 1;
}

}  // namespace idle
