#include "platform/sim/sim_window_table.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/ascii.h"
#include "platform/sim/sim_controls.h"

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

std::vector<Hwnd>* SimWindowTable::Siblings(const SimWindow& window) {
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
  if (spec.handler) window->handler = std::make_shared<WindowHandler>(spec.handler);
  window->control = MakeControl(spec.base_class.empty() ? spec.class_name : spec.base_class);
  const Hwnd hwnd = window->hwnd;
  if (parent != nullptr) {
    parent->children.push_back(hwnd);  // a new child goes below its siblings
  } else {
    // A new top-level window goes on top, under the topmost ones.
    auto first_plain = std::find_if(top_level_.begin(), top_level_.end(),
                                    [this](Hwnd h) { return !Find(h)->topmost; });
    top_level_.insert(first_plain, hwnd);
  }
  windows_.emplace(hwnd, std::move(window));
  Changed();
  return hwnd;
}

BOOL SimWindowTable::DestroyWindow(Hwnd hwnd) {
  SimWindow* window = Find(hwnd);
  if (window == nullptr || window->destroying) return 0;
  window->destroying = true;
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
  if (std::vector<Hwnd>* siblings = Siblings(*window)) {
    siblings->erase(std::remove(siblings->begin(), siblings->end(), hwnd), siblings->end());
  }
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

// ---- texts ----

void SimWindowTable::SetText(Hwnd hwnd, std::string_view text) {
  const std::string copy(text);
  SendMessageA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(copy.c_str()));
}

void SimWindowTable::AppendText(Hwnd hwnd, std::string_view text) {
  SimWindow* window = Find(hwnd);
  if (window == nullptr) return;
  window->text += text;
  Changed();
}

std::string SimWindowTable::Text(Hwnd hwnd) const {
  const SimWindow* window = Find(hwnd);
  return window == nullptr ? std::string() : window->text;
}

int SimWindowTable::GetWindowTextA(Hwnd hwnd, char* buffer, int max_count) const {
  const SimWindow* window = Find(hwnd);
  if (window == nullptr) {
    if (buffer != nullptr && max_count > 0) buffer[0] = '\0';
    return 0;
  }
  return CopyText(window->text, buffer, max_count);
}

int SimWindowTable::GetWindowTextLengthA(Hwnd hwnd) const {
  const SimWindow* window = Find(hwnd);
  return window == nullptr ? 0 : static_cast<int>(window->text.size());
}

// ---- lookups ----

Hwnd SimWindowTable::FindWindowExA(Hwnd parent, Hwnd child_after, const char* class_name,
                                   const char* window_name) const {
  const std::vector<Hwnd>* list = &top_level_;
  if (parent != 0) {
    const SimWindow* p = Find(parent);
    if (p == nullptr) return 0;
    list = &p->children;
  }
  auto it = list->begin();
  if (child_after != 0) {
    it = std::find(list->begin(), list->end(), child_after);
    if (it == list->end()) return 0;  // not a child of this parent
    ++it;
  }
  for (; it != list->end(); ++it) {
    const SimWindow* w = Find(*it);
    if (class_name != nullptr && !ascii::EqualsNoCase(w->class_name, class_name)) continue;
    if (window_name != nullptr && w->text != window_name) continue;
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

bool SimWindowTable::PlaceInZOrder(SimWindow& window, Hwnd insert_after) {
  std::vector<Hwnd>* siblings = Siblings(window);
  if (siblings == nullptr) return false;
  auto first_plain = [&] {
    return std::find_if(siblings->begin(), siblings->end(),
                        [&](Hwnd h) { return h != window.hwnd && !Find(h)->topmost; });
  };
  if (insert_after != HWND_TOP && insert_after != HWND_BOTTOM && insert_after != HWND_TOPMOST &&
      insert_after != HWND_NOTOPMOST) {
    if (insert_after == window.hwnd) return true;
    if (std::find(siblings->begin(), siblings->end(), insert_after) == siblings->end()) {
      return false;  // not a sibling
    }
  }
  siblings->erase(std::remove(siblings->begin(), siblings->end(), window.hwnd), siblings->end());
  if (insert_after == HWND_TOPMOST) {
    window.topmost = true;
    siblings->insert(siblings->begin(), window.hwnd);
  } else if (insert_after == HWND_NOTOPMOST) {
    window.topmost = false;
    siblings->insert(first_plain(), window.hwnd);
  } else if (insert_after == HWND_TOP) {
    siblings->insert(window.topmost ? siblings->begin() : first_plain(), window.hwnd);
  } else if (insert_after == HWND_BOTTOM) {
    window.topmost = false;  // a window sent to the bottom is no longer topmost
    siblings->push_back(window.hwnd);
  } else {
    // Right below the given sibling, joining its group.
    window.topmost = Find(insert_after)->topmost;
    auto it = std::find(siblings->begin(), siblings->end(), insert_after);
    siblings->insert(it + 1, window.hwnd);
  }
  return true;
}

BOOL SimWindowTable::SetWindowPos(Hwnd hwnd, Hwnd insert_after, int x, int y, int cx, int cy,
                                  UINT flags) {
  SimWindow* window = Find(hwnd);
  if (window == nullptr) return 0;
  if ((flags & SWP_NOZORDER) == 0 && !PlaceInZOrder(*window, insert_after)) return 0;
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
