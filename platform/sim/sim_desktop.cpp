#include "platform/sim/sim_desktop.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/clock.h"
#include "platform/codepage.h"

namespace idle {
namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameClass(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return Lower(x) == Lower(y); });
}

// Copies at most `size` - 1 bytes and a NUL, as the text calls do; gives the count copied.
int CopyText(const std::string& text, char* buffer, long long size) {
  if (buffer == nullptr || size <= 0) return 0;
  const std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(size - 1));
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}

constexpr std::uint64_t kFirstAddress = 0x00400000;
constexpr std::uint64_t kAddressLimit = 0x100000000;  // 4 GiB
constexpr std::uint64_t kPage = 0x1000;

}  // namespace

// The posted-message queue as an event source of the pump.
class SimDesktop::Queue : public EventSource {
 public:
  explicit Queue(SimDesktop& desktop) : desktop_(desktop) {}
  bool RunPending() override { return desktop_.RunPosted(); }
  bool HasPending() const override { return !desktop_.queue_.empty(); }
  std::optional<double> NextDue() const override {
    if (desktop_.queue_.empty()) return std::nullopt;
    return ProgramClock().Now();
  }

 private:
  SimDesktop& desktop_;
};

// The host face of one further process: the desktop's, with that process's id and memory.
class SimDesktop::ProcessHost : public Host {
 public:
  ProcessHost(SimDesktop& desktop, DWORD id) : desktop_(desktop), id_(id) {}
  Hwnd NewWindow(const WindowSpec& spec) override { return desktop_.NewWindowOf(id_, spec); }
  BOOL DestroyWindow(Hwnd hwnd) override { return desktop_.DestroyWindow(hwnd); }
  LRESULT DefaultHandler(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam) override {
    return desktop_.DefaultHandler(hwnd, msg, wparam, lparam);
  }
  LRESULT SendMessageA(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam) override {
    return desktop_.SendMessageA(hwnd, msg, wparam, lparam);
  }
  BOOL PostMessageA(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam) override {
    return desktop_.PostMessageA(hwnd, msg, wparam, lparam);
  }
  void SetText(Hwnd hwnd, std::string_view text) override { desktop_.SetText(hwnd, text); }
  std::string Text(Hwnd hwnd) override { return desktop_.Text(hwnd); }
  BOOL IsWindow(Hwnd hwnd) override { return desktop_.IsWindow(hwnd); }
  BOOL ShowWindow(Hwnd hwnd, int cmd_show) override { return desktop_.ShowWindow(hwnd, cmd_show); }
  BOOL SetWindowPos(Hwnd hwnd, Hwnd insert_after, int x, int y, int cx, int cy,
                    UINT flags) override {
    return desktop_.SetWindowPos(hwnd, insert_after, x, y, cx, cy, flags);
  }
  DWORD ProcessId() override { return id_; }
  std::uint32_t AllocateMemory(std::size_t size) override { return desktop_.AllocateIn(id_, size); }
  bool WriteMemory(std::uint32_t address, const void* data, std::size_t size) override {
    return desktop_.WriteIn(id_, address, data, size);
  }
  void FreeMemory(std::uint32_t address) override { desktop_.FreeIn(id_, address); }
  double Now() override { return desktop_.Now(); }
  TimerId StartTimer(double delay, std::function<void()> callback, double interval) override {
    return desktop_.StartTimer(delay, std::move(callback), interval);
  }
  void StopTimer(TimerId id) override { desktop_.StopTimer(id); }

 private:
  SimDesktop& desktop_;
  DWORD id_;
};

SimDesktop::SimDesktop() : queue_source_(std::make_unique<Queue>(*this)) {
  first_process_id_ = AddProcess().id;
  AddEventSource(queue_source_.get());
}

SimDesktop::~SimDesktop() { RemoveEventSource(queue_source_.get()); }

// ---- windows ----

SimDesktop::Window* SimDesktop::Find(Hwnd hwnd) {
  if (hwnd == 0) return nullptr;
  auto it = windows_.find(hwnd);
  return it == windows_.end() ? nullptr : it->second.get();
}

const SimDesktop::Window* SimDesktop::Find(Hwnd hwnd) const {
  return const_cast<SimDesktop*>(this)->Find(hwnd);
}

std::vector<Hwnd>* SimDesktop::Siblings(const Window& window) {
  if (window.parent == 0) return &top_level_;
  Window* parent = Find(window.parent);
  return parent == nullptr ? nullptr : &parent->children;
}

Hwnd SimDesktop::NewWindowOf(DWORD process_id, const WindowSpec& spec) {
  Window* parent = nullptr;
  if (spec.parent != 0) {
    parent = Find(spec.parent);
    if (parent == nullptr || parent->destroying) return 0;
  }
  auto window = std::make_unique<Window>();
  window->hwnd = next_hwnd_++;
  window->class_name = spec.class_name;
  window->text = spec.caption;
  window->parent = spec.parent;
  window->visible = spec.visible;
  window->process_id = process_id;
  window->place = spec.place;
  window->id = spec.id;
  if (spec.handler) window->handler = std::make_shared<WindowHandler>(spec.handler);
  const std::string& base = spec.base_class.empty() ? spec.class_name : spec.base_class;
  if (SameClass(base, "ListBox")) {
    window->kind = Kind::kListBox;
  } else if (SameClass(base, "Button")) {
    window->kind = Kind::kButton;
  } else if (SameClass(base, "Edit")) {
    window->kind = Kind::kEdit;
  } else if (SameClass(base, "Static")) {
    window->kind = Kind::kStatic;
  }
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

Hwnd SimDesktop::NewWindow(const WindowSpec& spec) { return NewWindowOf(first_process_id_, spec); }

BOOL SimDesktop::DestroyWindow(Hwnd hwnd) {
  Window* window = Find(hwnd);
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

Hwnd SimDesktop::FindWindowA(const char* class_name, const char* window_name) {
  return FindWindowExA(0, 0, class_name, window_name);
}

Hwnd SimDesktop::FindWindowExA(Hwnd parent, Hwnd child_after, const char* class_name,
                               const char* window_name) {
  const std::vector<Hwnd>* list = &top_level_;
  if (parent != 0) {
    const Window* p = Find(parent);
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
    const Window* w = Find(*it);
    if (class_name != nullptr && !SameClass(w->class_name, class_name)) continue;
    if (window_name != nullptr && w->text != window_name) continue;
    return w->hwnd;
  }
  return 0;
}

LRESULT SimDesktop::SendMessageA(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  Window* window = Find(hwnd);
  if (window == nullptr) return 0;
  // Keep the handler alive while it runs: it may destroy its own window.
  const std::shared_ptr<WindowHandler> handler = window->handler;
  if (handler) return (*handler)(hwnd, msg, wparam, lparam);
  return DefaultHandler(hwnd, msg, wparam, lparam);
}

BOOL SimDesktop::PostMessageA(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (Find(hwnd) == nullptr) return 0;
  queue_.push_back(Posted{next_sequence_++, hwnd, msg, wparam, lparam});
  return 1;
}

bool SimDesktop::RunPosted() {
  // One pass: the messages queued before it began. A nested pass inside a handler takes the
  // next ones from the front, so the order stays that of posting.
  const std::uint64_t limit = next_sequence_;
  bool ran = false;
  while (!queue_.empty() && queue_.front().sequence < limit) {
    const Posted message = queue_.front();
    queue_.pop_front();
    if (Find(message.hwnd) == nullptr) continue;  // gone since it was posted
    ran = true;
    SendMessageA(message.hwnd, message.msg, message.wparam, message.lparam);
  }
  return ran;
}

LRESULT SimDesktop::DefaultHandler(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  Window* window = Find(hwnd);
  if (window == nullptr) return 0;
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
    case WM_CHAR:
      if (window->kind == Kind::kEdit) {
        if (wparam == 8) {
          if (!window->text.empty()) window->text.pop_back();
        } else if (wparam >= 32 && wparam <= 255) {
          window->text.push_back(static_cast<char>(wparam));
        } else {
          return 0;
        }
        Changed();
      }
      return 0;
    default:
      break;
  }
  if (window->kind == Kind::kListBox) return ListBoxMessage(*window, msg, wparam, lparam);
  if (window->kind == Kind::kButton) return ButtonMessage(*window, msg, wparam, lparam);
  return 0;
}

LRESULT SimDesktop::ListBoxMessage(Window& window, UINT msg, WPARAM wparam, LPARAM lparam) {
  auto& items = window.items;
  const auto count = static_cast<long long>(items.size());
  const auto index = static_cast<long long>(static_cast<std::intptr_t>(wparam));
  const bool valid = index >= 0 && index < count;
  switch (msg) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
      const char* text = reinterpret_cast<const char*>(lparam);
      if (text == nullptr) return LB_ERR;
      long long at = count;
      if (msg == LB_INSERTSTRING && index != -1) {
        if (index < 0 || index > count) return LB_ERR;
        at = index;
      }
      items.insert(items.begin() + at, Item{text, 0});
      if (window.current >= at) ++window.current;
      Changed();
      return static_cast<LRESULT>(at);
    }
    case LB_DELETESTRING:
      if (!valid) return LB_ERR;
      items.erase(items.begin() + index);
      if (window.current == index) {
        window.current = -1;
      } else if (window.current > index) {
        --window.current;
      }
      Changed();
      return static_cast<LRESULT>(items.size());
    case LB_RESETCONTENT:
      items.clear();
      window.current = -1;
      Changed();
      return 0;
    case LB_GETCOUNT:
      return static_cast<LRESULT>(count);
    case LB_GETTEXTLEN:
      return valid ? static_cast<LRESULT>(items[index].text.size()) : LB_ERR;
    case LB_GETTEXT: {
      char* buffer = reinterpret_cast<char*>(lparam);
      if (!valid || buffer == nullptr) return LB_ERR;
      // The caller sized the buffer with LB_GETTEXTLEN, as Windows expects.
      std::memcpy(buffer, items[index].text.c_str(), items[index].text.size() + 1);
      return static_cast<LRESULT>(items[index].text.size());
    }
    case LB_SETCURSEL:
      if (index == -1) {
        window.current = -1;
        Changed();
        return LB_ERR;  // as Windows: -1 clears the selection and answers LB_ERR
      }
      if (!valid) return LB_ERR;
      window.current = static_cast<int>(index);
      Changed();
      return static_cast<LRESULT>(index);
    case LB_GETCURSEL:
      return window.current >= 0 ? window.current : LB_ERR;
    case LB_GETSEL:
      if (!valid) return LB_ERR;
      return window.current == index ? 1 : 0;
    case LB_GETITEMDATA:
      return valid ? items[index].data : LB_ERR;
    case LB_SETITEMDATA:
      if (!valid) return LB_ERR;
      items[index].data = lparam;
      return 0;
    case LB_SETSEL:
      return LB_ERR;  // single selection only
    case WM_LBUTTONDBLCLK:
      NotifyParent(window.hwnd, LBN_DBLCLK);
      return 0;
    default:
      return 0;
  }
}

LRESULT SimDesktop::ButtonMessage(Window& window, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case BM_GETCHECK:
      return window.check;
    case BM_SETCHECK:
      window.check = static_cast<LRESULT>(wparam);
      Changed();
      return 0;
    case WM_LBUTTONDOWN:
      window.mouse_down = true;
      return 0;
    case WM_KEYDOWN:
      if (wparam == VK_SPACE) window.space_down = true;
      return 0;
    case WM_LBUTTONUP:
    case WM_KEYUP: {
      bool& down = msg == WM_LBUTTONUP ? window.mouse_down : window.space_down;
      if (msg == WM_KEYUP && wparam != VK_SPACE) return 0;
      if (!down) return 0;  // a release without its press clicks nothing
      down = false;
      NotifyParent(window.hwnd, BN_CLICKED);
      return 0;
    }
    default:
      return 0;
  }
}

void SimDesktop::NotifyParent(Hwnd hwnd, WPARAM code) {
  const Window* window = Find(hwnd);
  if (window == nullptr || window->parent == 0) return;
  SendMessageA(window->parent, WM_COMMAND, MakeCommandWparam(window->id, code),
               static_cast<LPARAM>(hwnd));
}

void SimDesktop::SetText(Hwnd hwnd, std::string_view text) {
  const std::string copy(text);
  SendMessageA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(copy.c_str()));
}

std::string SimDesktop::Text(Hwnd hwnd) {
  const Window* window = Find(hwnd);
  return window == nullptr ? std::string() : window->text;
}

int SimDesktop::GetWindowTextA(Hwnd hwnd, char* buffer, int max_count) {
  const Window* window = Find(hwnd);
  if (window == nullptr) {
    if (buffer != nullptr && max_count > 0) buffer[0] = '\0';
    return 0;
  }
  return CopyText(window->text, buffer, max_count);
}

int SimDesktop::GetWindowTextLengthA(Hwnd hwnd) {
  const Window* window = Find(hwnd);
  return window == nullptr ? 0 : static_cast<int>(window->text.size());
}

DWORD SimDesktop::GetWindowThreadProcessId(Hwnd hwnd, DWORD* process_id) {
  const Window* window = Find(hwnd);
  if (window == nullptr) {
    if (process_id != nullptr) *process_id = 0;
    return 0;
  }
  if (process_id != nullptr) *process_id = window->process_id;
  return window->process_id + 4;  // each process has one thread
}

BOOL SimDesktop::IsWindow(Hwnd hwnd) { return Find(hwnd) != nullptr ? 1 : 0; }

BOOL SimDesktop::IsWindowVisible(Hwnd hwnd) {
  for (const Window* w = Find(hwnd); w != nullptr; w = Find(w->parent)) {
    if (!w->visible) return 0;
    if (w->parent == 0) return 1;
  }
  return 0;
}

BOOL SimDesktop::ShowWindow(Hwnd hwnd, int cmd_show) {
  Window* window = Find(hwnd);
  if (window == nullptr) return 0;
  const bool was_visible = window->visible;
  window->visible = cmd_show != SW_HIDE;
  if (window->visible != was_visible) Changed();
  return was_visible ? 1 : 0;
}

bool SimDesktop::PlaceInZOrder(Window& window, Hwnd insert_after) {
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

BOOL SimDesktop::SetWindowPos(Hwnd hwnd, Hwnd insert_after, int x, int y, int cx, int cy,
                              UINT flags) {
  Window* window = Find(hwnd);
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
  return 1;
}

// ---- cursor, screen, menus ----

BOOL SimDesktop::ReleaseCapture() { return 1; }  // nothing holds the mouse here

BOOL SimDesktop::GetCursorPos(POINT* point) {
  if (point == nullptr) return 0;
  *point = cursor_;
  return 1;
}

BOOL SimDesktop::SetCursorPos(int x, int y) {
  cursor_.x = std::clamp(x, 0, screen_width_ - 1);
  cursor_.y = std::clamp(y, 0, screen_height_ - 1);
  return 1;
}

int SimDesktop::GetSystemMetrics(int index) {
  if (index == SM_CXSCREEN) return screen_width_;
  if (index == SM_CYSCREEN) return screen_height_;
  return 0;
}

void SimDesktop::SetScreenSize(int width, int height) {
  screen_width_ = std::max(1, width);
  screen_height_ = std::max(1, height);
  SetCursorPos(cursor_.x, cursor_.y);
}

// No window has a menu yet: every menu call finds none and fails as Windows does.
HMENU SimDesktop::GetMenu(Hwnd hwnd) { return 0; }
HMENU SimDesktop::GetSubMenu(HMENU menu, int position) { return 0; }
int SimDesktop::GetMenuItemCount(HMENU menu) { return -1; }
UINT SimDesktop::GetMenuItemID(HMENU menu, int position) { return 0xFFFFFFFFu; }
int SimDesktop::GetMenuStringA(HMENU menu, UINT item, char* buffer, int max_count, UINT flags) {
  if (buffer != nullptr && max_count > 0) buffer[0] = '\0';
  return 0;
}

// ---- processes and memory ----

SimDesktop::Process* SimDesktop::FindProcess(DWORD id) {
  auto it = processes_.find(id);
  return it == processes_.end() ? nullptr : &it->second;
}

SimDesktop::Process& SimDesktop::AddProcess() {
  const DWORD id = next_process_id_;
  next_process_id_ += 8;
  Process& process = processes_[id];
  process.id = id;
  process.next_address = kFirstAddress;
  return process;
}

Host& SimDesktop::NewProcess() {
  const DWORD id = AddProcess().id;
  process_hosts_.push_back(std::make_unique<ProcessHost>(*this, id));
  return *process_hosts_.back();
}

std::uint32_t SimDesktop::AllocateIn(DWORD process_id, std::size_t size) {
  Process* process = FindProcess(process_id);
  if (process == nullptr || size == 0) return 0;
  const std::uint64_t pages = (static_cast<std::uint64_t>(size) + kPage - 1) / kPage;
  const std::uint64_t base = process->next_address;
  // One unmapped page after each region, so that a read past its end fails.
  if (base + (pages + 1) * kPage > kAddressLimit) return 0;
  process->next_address = base + (pages + 1) * kPage;
  process->regions[static_cast<std::uint32_t>(base)].bytes.assign(size, 0);
  return static_cast<std::uint32_t>(base);
}

bool SimDesktop::WriteIn(DWORD process_id, std::uint32_t address, const void* data,
                         std::size_t size) {
  Process* process = FindProcess(process_id);
  if (process == nullptr || (data == nullptr && size > 0)) return false;
  auto it = process->regions.upper_bound(address);
  if (it == process->regions.begin()) return false;
  --it;
  const std::uint64_t offset = address - it->first;
  if (offset + size > it->second.bytes.size()) return false;
  if (size > 0) std::memcpy(it->second.bytes.data() + offset, data, size);
  return true;
}

void SimDesktop::FreeIn(DWORD process_id, std::uint32_t address) {
  if (Process* process = FindProcess(process_id)) process->regions.erase(address);
}

DWORD SimDesktop::ProcessId() { return first_process_id_; }
std::uint32_t SimDesktop::AllocateMemory(std::size_t size) {
  return AllocateIn(first_process_id_, size);
}
bool SimDesktop::WriteMemory(std::uint32_t address, const void* data, std::size_t size) {
  return WriteIn(first_process_id_, address, data, size);
}
void SimDesktop::FreeMemory(std::uint32_t address) { FreeIn(first_process_id_, address); }

HANDLE SimDesktop::OpenProcess(DWORD desired_access, BOOL inherit_handle, DWORD process_id) {
  if (FindProcess(process_id) == nullptr) return 0;
  const HANDLE handle = next_process_handle_;
  next_process_handle_ += 4;
  process_handles_[handle] = ProcessHandle{process_id, desired_access};
  return handle;
}

BOOL SimDesktop::ReadProcessMemory(HANDLE process, std::uintptr_t base_address, void* buffer,
                                   std::size_t size, std::size_t* bytes_read) {
  if (bytes_read != nullptr) *bytes_read = 0;
  auto handle = process_handles_.find(process);
  if (handle == process_handles_.end()) return 0;
  if ((handle->second.access & PROCESS_VM_READ) == 0) return 0;
  Process* target = FindProcess(handle->second.process_id);
  if (target == nullptr || (buffer == nullptr && size > 0)) return 0;
  if (base_address >= kAddressLimit) return 0;
  auto it = target->regions.upper_bound(static_cast<std::uint32_t>(base_address));
  if (it == target->regions.begin()) return 0;
  --it;
  const std::uint64_t offset = base_address - it->first;
  if (offset + size > it->second.bytes.size()) return 0;  // the buffer stays as it was
  if (size > 0) std::memcpy(buffer, it->second.bytes.data() + offset, size);
  if (bytes_read != nullptr) *bytes_read = size;
  return 1;
}

BOOL SimDesktop::CloseHandle(HANDLE handle) { return process_handles_.erase(handle) > 0 ? 1 : 0; }

// ---- time ----

double SimDesktop::Now() { return ProgramClock().Now(); }

TimerId SimDesktop::StartTimer(double delay, std::function<void()> callback, double interval) {
  return ::idle::StartTimer(ProgramClock().Now() + std::max(0.0, delay), std::move(callback),
                            interval);
}

void SimDesktop::StopTimer(TimerId id) { ::idle::StopTimer(id); }

// ---- observer face ----

SimWindowView SimDesktop::ViewOf(const Window& window) const {
  SimWindowView view;
  view.hwnd = window.hwnd;
  view.class_name = AnsiToUtf8(window.class_name);
  view.text = AnsiToUtf8(window.text);
  view.visible = window.visible;
  view.topmost = window.topmost;
  view.process_id = window.process_id;
  view.place = window.place;
  view.check = window.check;
  for (const Item& item : window.items) view.items.push_back(AnsiToUtf8(item.text));
  for (Hwnd child : window.children) view.children.push_back(ViewOf(*Find(child)));
  return view;
}

std::vector<SimWindowView> SimDesktop::Windows() const {
  std::vector<SimWindowView> views;
  for (Hwnd hwnd : top_level_) views.push_back(ViewOf(*Find(hwnd)));
  return views;
}

std::optional<SimWindowView> SimDesktop::View(Hwnd hwnd) const {
  const Window* window = Find(hwnd);
  if (window == nullptr) return std::nullopt;
  return ViewOf(*window);
}

int SimDesktop::AddChangeListener(ChangeListener listener) {
  const int id = next_listener_++;
  listeners_[id] = std::move(listener);
  return id;
}

void SimDesktop::RemoveChangeListener(int id) { listeners_.erase(id); }

void SimDesktop::Changed() {
  ++change_count_;
  if (listeners_.empty()) return;
  const auto listeners = listeners_;  // a listener may remove itself
  for (const auto& [id, listener] : listeners) listener();
}

}  // namespace idle
