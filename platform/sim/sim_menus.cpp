/*
 * Keeps every menu in one map by handle, where a submenu points to the menu it hangs in and a menu
 * bar to its window, and runs the one popup that can be open. Calls that take a menu handle look
 * it up with Live, which also clears away a bar whose window is gone. TrackPopupMenu starts the
 * stack open_, one level per shown menu; each level's window has a MenuWindow control that passes
 * key presses to Key. Key moves the highlight, pushes or pops levels, or closes the stack and
 * posts the chosen command to the owner.
 */
#include "idle/platform/sim/sim_menus.h"

#include <algorithm>
#include <memory>

#include "idle/platform/codepage.h"
#include "idle/platform/host.h"
#include "idle/platform/sim/sim_controls.h"
#include "idle/platform/sim/sim_message_queue.h"
#include "idle/platform/sim/sim_screen.h"
#include "idle/platform/sim/sim_window_table.h"

namespace idle {
namespace {

// Far above the window handles, which count up from 0x10.
constexpr HMENU kFirstMenu = 0x40000010;

constexpr UINT kNoItem = 0xFFFFFFFFu;  // GetMenuItemID's -1

// The look of a popup menu's window, in pixels.
constexpr int kMenuWidth = 180;
// ShowLevel adds these sizes up for a window's height and OpenSubmenu for an item's distance from
// the top, so the two must go on counting alike.
constexpr int kItemHeight = 20;
constexpr int kSeparatorHeight = 8;
constexpr int kBorder = 3;

// MF_STRING is 0 and can't be tested as a bit: an item is a plain command when it is neither of
// these two.
bool IsSeparator(UINT flags) { return (flags & MF_SEPARATOR) != 0; }
bool IsPopup(UINT flags) { return (flags & MF_POPUP) != 0; }

}  // namespace

// The standard behaviour of a "#32768" window: the keys of the popup menu it shows, and its
// items for an observer.
class SimMenus::MenuWindow : public SimControl {
 public:
  explicit MenuWindow(SimMenus& menus) : menus_(menus) {}

  std::optional<LRESULT> Message(SimWindowTable& windows, SimWindow& window, UINT msg,
                                 WPARAM wparam, LPARAM lparam) override {
    switch (msg) {
      case WM_KEYDOWN:
        // Key reads open_.back() and so needs an open popup; Shows guarantees one and drops a key
        // that reaches a window whose level is closed.
        if (menus_.Shows(window.hwnd)) menus_.Key(wparam);
        return 0;
      case WM_KEYUP:
      case WM_CHAR:
        return 0;
      case WM_CLOSE:
        if (menus_.Shows(window.hwnd)) menus_.EndPopup();
        return 0;
      case WM_DESTROY:
        menus_.WindowGone(window.hwnd);
        return std::nullopt;
      default:
        return std::nullopt;
    }
  }

  void Show(SimWindowView& view) const override {
    // Null once the level has been popped while its window still exists; the view then stays
    // without items.
    const Level* level = menus_.LevelOf(view.hwnd);
    if (level == nullptr) return;
    view.menu = menus_.ItemsView(level->menu);
    // A separator gives an empty string rather than being left out, so that `highlighted` is the
    // same index in both lists.
    for (const SimMenuItemView& item : view.menu) view.items.push_back(item.text);
    view.highlighted = level->highlighted;
  }

 private:
  // Held by reference: the menus must outlive each window with this control, as even its
  // WM_DESTROY calls into them.
  SimMenus& menus_;
};

SimMenus::SimMenus(SimWindowTable& windows, SimMessageQueue& queue, const SimScreen& screen)
    : windows_(windows), queue_(queue), screen_(screen), next_menu_(kFirstMenu) {}

// ---- the menus and their lookups ----

SimMenus::Menu* SimMenus::Live(HMENU menu) {
  // Climbs the parent links to the root, because only a root can be a window's bar: SetMenu
  // refuses a menu that has a parent, and AppendMenuA a submenu that has a window.
  auto it = menus_.find(menu);
  if (it == menus_.end()) return nullptr;
  HMENU root = menu;
  for (auto up = it; up->second.parent != 0;) {
    root = up->second.parent;
    up = menus_.find(root);
    if (up == menus_.end()) break;  // appended to a menu destroyed since: it stands alone
  }
  auto root_it = menus_.find(root);
  if (root_it != menus_.end() && root_it->second.window != 0 &&
      windows_.Find(root_it->second.window) == nullptr) {
    Destroy(root);
    return nullptr;
  }
  // The pointer survives other menus being added or erased, as unordered_map doesn't move its
  // entries; it ends when this menu is destroyed.
  return &it->second;
}

void SimMenus::Destroy(HMENU menu) {
  auto it = menus_.find(menu);
  if (it == menus_.end()) return;
  // Moved out before the entry is erased, since the recursion below still needs the list and
  // itself erases from the map.
  const std::vector<Item> items = std::move(it->second.items);
  menus_.erase(it);
  for (const Item& item : items) {
    if (!IsPopup(item.flags)) continue;
    auto sub = menus_.find(item.submenu);
    if (sub != menus_.end() && sub->second.parent == menu) Destroy(item.submenu);
  }
  // A popup showing this menu at any level ends as a whole. The loop must stop there, because
  // EndPopup empties the vector it walks.
  for (const Level& level : open_) {
    if (level.menu == menu) {
      EndPopup();
      break;
    }
  }
}

const SimMenus::Item* SimMenus::FindByCommand(HMENU menu, UINT id) {
  const Menu* found = Live(menu);
  if (found == nullptr) return nullptr;
  for (const Item& item : found->items) {
    // A separator's id is 0, so without this a search for command 0 would find it.
    if (IsSeparator(item.flags)) continue;
    // An item that opens a submenu is named by the submenu's handle, as on Windows.
    if ((IsPopup(item.flags) ? item.submenu : item.id) == id) return &item;
    if (IsPopup(item.flags)) {
      if (const Item* deeper = FindByCommand(item.submenu, id)) return deeper;
    }
  }
  return nullptr;
}

HMENU SimMenus::GetMenu(Hwnd hwnd) {
  const SimWindow* window = windows_.Find(hwnd);
  if (window == nullptr || window->parent != 0) return 0;  // a child window has no menu bar
  for (const auto& [handle, menu] : menus_) {
    // SetMenu leaves a window at most one menu, so the first match is the only one and the map's
    // order doesn't matter.
    if (menu.window == hwnd) return handle;
  }
  return 0;
}

HMENU SimMenus::GetSubMenu(HMENU menu, int position) {
  const Menu* found = Live(menu);
  if (found == nullptr || position < 0 || position >= static_cast<int>(found->items.size())) {
    return 0;
  }
  const Item& item = found->items[position];
  return IsPopup(item.flags) ? item.submenu : 0;
}

int SimMenus::GetMenuItemCount(HMENU menu) {
  const Menu* found = Live(menu);
  return found == nullptr ? -1 : static_cast<int>(found->items.size());
}

UINT SimMenus::GetMenuItemID(HMENU menu, int position) {
  const Menu* found = Live(menu);
  if (found == nullptr || position < 0 || position >= static_cast<int>(found->items.size())) {
    return kNoItem;
  }
  const Item& item = found->items[position];
  // A separator answers 0, the id AppendMenuA left it with.
  return IsPopup(item.flags) ? kNoItem : item.id;
}

int SimMenus::GetMenuStringA(HMENU menu, UINT item, char* buffer, int max_count, UINT flags) {
  const Item* found = nullptr;
  // By position only this menu is searched, by command its submenus too. `item` is unsigned, so a
  // negative position turns into a huge one and fails the size check.
  if ((flags & MF_BYPOSITION) != 0) {
    const Menu* in = Live(menu);
    if (in != nullptr && item < in->items.size()) found = &in->items[item];
  } else {
    found = FindByCommand(menu, item);
  }
  // No such item, or a separator, which has no text: 0, and the buffer is left as it was.
  if (found == nullptr || IsSeparator(found->flags)) return 0;
  if (buffer == nullptr || max_count <= 0) return static_cast<int>(found->text.size());
  return CopyText(found->text, buffer, max_count);
}

// ---- the owner's calls ----

HMENU SimMenus::CreateMenu() {
  // Handles only count up, so that of a destroyed menu isn't given out again and finds nothing.
  const HMENU handle = next_menu_++;
  menus_[handle] = Menu{};
  return handle;
}

HMENU SimMenus::CreatePopupMenu() {
  const HMENU handle = next_menu_++;
  menus_[handle].popup = true;
  return handle;
}

BOOL SimMenus::AppendMenuA(HMENU menu, UINT flags, UINT_PTR id_or_submenu, const char* text) {
  if (Live(menu) == nullptr) return 0;
  Item item;
  item.flags = flags;
  if (IsSeparator(flags)) {
    // The other flags are dropped, so that MF_SEPARATOR given with MF_POPUP doesn't make an item
    // that is both.
    item.flags = MF_SEPARATOR;
  } else {
    item.text = text == nullptr ? "" : text;
    if (IsPopup(flags)) {
      item.submenu = static_cast<HMENU>(id_or_submenu);
      Menu* sub = Live(item.submenu);
      // A submenu hangs in one place, and never under itself.
      if (sub == nullptr || sub->parent != 0 || sub->window != 0) return 0;
      // Appending a menu to its own submenu is caught here: the walk goes from the submenu up to
      // the menu itself. Such a loop would keep Live and ItemsView from ever ending.
      for (HMENU up = menu; up != 0; up = menus_.count(up) ? menus_[up].parent : 0) {
        if (up == item.submenu) return 0;
      }
      sub->parent = menu;
    } else {
      item.id = static_cast<UINT>(id_or_submenu);
    }
  }
  menus_[menu].items.push_back(std::move(item));
  windows_.Changed();
  return 1;
}

BOOL SimMenus::SetMenu(Hwnd hwnd, HMENU menu) {
  const SimWindow* window = windows_.Find(hwnd);
  if (window == nullptr || window->parent != 0) return 0;
  Menu* bar = nullptr;
  if (menu != 0) {
    bar = Live(menu);
    if (bar == nullptr || bar->parent != 0) return 0;
  }
  for (auto& [handle, other] : menus_) {
    if (other.window == hwnd) other.window = 0;  // the menu it had stays, for its owner
  }
  // Set after the loop, so that a window given the menu it already has keeps it. A bar that
  // belonged to another window moves here, as it holds one window only.
  if (bar != nullptr) bar->window = hwnd;
  windows_.Changed();
  return 1;
}

BOOL SimMenus::DestroyMenu(HMENU menu) {
  // A bar whose window is gone is destroyed by this very lookup, and the answer is then 0.
  if (Live(menu) == nullptr) return 0;
  Destroy(menu);
  return 1;
}

BOOL SimMenus::TrackPopupMenu(HMENU menu, UINT flags, int x, int y, Hwnd owner) {
  const Menu* popup = Live(menu);
  if (popup == nullptr || !popup->popup || windows_.Find(owner) == nullptr) return 0;
  EndPopup();  // one menu at a time
  // Between the two calls: EndPopup sets owner_ to 0, and ShowLevel takes the new window's process
  // from it.
  owner_ = owner;
  const Hwnd window = ShowLevel(menu, x, y);
  open_.push_back(Level{menu, window, -1});
  return 1;
}

// ---- the open popup ----

bool SimMenus::Shows(Hwnd hwnd) const {
  return std::any_of(open_.begin(), open_.end(),
                     [hwnd](const Level& level) { return level.window == hwnd; });
}

const SimMenus::Level* SimMenus::LevelOf(Hwnd hwnd) const {
  for (const Level& level : open_) {
    if (level.window == hwnd) return &level;
  }
  return nullptr;
}

std::vector<SimMenuItemView> SimMenus::ItemsView(HMENU menu) const {
  std::vector<SimMenuItemView> views;
  // Looked up directly and not with Live, which may destroy menus: viewing changes nothing.
  auto it = menus_.find(menu);
  if (it == menus_.end()) return views;
  for (const Item& item : it->second.items) {
    SimMenuItemView view;
    view.text = AnsiToUtf8(item.text);
    view.separator = IsSeparator(item.flags);
    view.opens_submenu = IsPopup(item.flags);
    if (view.opens_submenu) {
      view.submenu = ItemsView(item.submenu);  // never under itself: AppendMenuA sees to that
    } else if (!view.separator) {
      view.id = item.id;
    }
    views.push_back(std::move(view));
  }
  return views;
}

std::vector<SimMenuItemView> SimMenus::MenuBarView(Hwnd hwnd) const {
  for (const auto& [handle, menu] : menus_) {
    if (menu.window == hwnd) return ItemsView(handle);
  }
  return {};
}

Hwnd SimMenus::ShowLevel(HMENU menu, int x, int y) {
  WindowSpec spec;
  spec.class_name = "#32768";
  // Hidden until it has its control, place and size; SetWindowPos shows it below.
  spec.visible = false;
  const Hwnd window = windows_.NewWindow(windows_.Find(owner_)->process_id, spec);
  windows_.Find(window)->control = std::make_shared<MenuWindow>(*this);
  // Two commands, a separator and two more items give 6 + 20 + 20 + 8 + 20 + 20 = 94.
  int height = 2 * kBorder;
  for (const Item& item : menus_[menu].items) {
    height += IsSeparator(item.flags) ? kSeparatorHeight : kItemHeight;
  }
  // Near the point, and on the screen.
  const int screen_width = screen_.GetSystemMetrics(SM_CXSCREEN);
  const int screen_height = screen_.GetSystemMetrics(SM_CYSCREEN);
  // The outer max wins: a menu larger than the screen starts at 0, with its first items in view.
  x = std::max(0, std::min(x, screen_width - kMenuWidth));
  y = std::max(0, std::min(y, screen_height - height));
  windows_.SetWindowPos(window, HWND_TOPMOST, x, y, kMenuWidth, height, SWP_SHOWWINDOW);
  return window;
}

// Closing the popup changes windows too, which leads back here; ending_ keeps EndPopup from
// starting again inside its own loop.
void SimMenus::WindowsChanged() {
  // The owner gone, its menu ends, as on Windows.
  if (!open_.empty() && !ending_ && windows_.Find(owner_) == nullptr) EndPopup();
}

void SimMenus::Key(WPARAM key) {
  switch (key) {
    case VK_DOWN:
      Move(1);
      break;
    case VK_UP:
      Move(-1);
      break;
    case VK_RIGHT:
      OpenSubmenu();
      break;
    case VK_LEFT:
      if (open_.size() > 1) CloseInnermost();
      break;
    case VK_ESCAPE:
      if (open_.size() > 1) {
        CloseInnermost();
      } else {
        EndPopup();
      }
      break;
    case VK_RETURN: {
      const Level& level = open_.back();
      if (level.highlighted < 0) break;
      // The item and the owner are copied because EndPopup empties open_, which `level` refers
      // into, and clears owner_.
      const Item item = menus_[level.menu].items[level.highlighted];
      if (IsPopup(item.flags)) {
        OpenSubmenu();
        break;
      }
      const Hwnd owner = owner_;
      EndPopup();
      queue_.PostMessageA(owner, WM_COMMAND, MakeCommandWparam(static_cast<int>(item.id), 0), 0);
      break;
    }
    default:
      break;
  }
}

void SimMenus::Move(int step) {
  Level& level = open_.back();
  const std::vector<Item>& items = menus_[level.menu].items;
  const int n = static_cast<int>(items.size());
  int i = level.highlighted;
  if (i < 0) i = step > 0 ? -1 : n;  // from nothing, Down gives the first and Up the last
  // At most one round, so a menu that is empty or all separators ends the loop with its highlight
  // unchanged.
  for (int tries = 0; tries < n; ++tries) {
    // The added n keeps the index from going negative: of 5 items, Up from 0 gives (-1 + 5) % 5 =
    // 4.
    i = ((i + step) % n + n) % n;
    if (!IsSeparator(items[i].flags)) {
      level.highlighted = i;
      windows_.Changed();
      return;
    }
  }
}

void SimMenus::OpenSubmenu() {
  const Level level = open_.back();
  if (level.highlighted < 0) return;
  const Item& item = menus_[level.menu].items[level.highlighted];
  if (!IsPopup(item.flags) || Live(item.submenu) == nullptr) return;
  // Beside the item, overlapping the menu's border a little.
  const SimWindow* parent = windows_.Find(level.window);
  // For a menu at y 100 with two commands, a separator and a command above the item: 100 + 3 + 20
  // + 20 + 8 + 20 = 171.
  int y = parent->place.y + kBorder;
  for (int i = 0; i < level.highlighted; ++i) {
    y += IsSeparator(menus_[level.menu].items[i].flags) ? kSeparatorHeight : kItemHeight;
  }
  const HMENU submenu = item.submenu;
  const Hwnd window = ShowLevel(submenu, parent->place.x + parent->place.width - kBorder, y);
  open_.push_back(Level{submenu, window, -1});
  // Move acts on the last level, so the push has to come first.
  Move(1);  // its first item
}

void SimMenus::CloseInnermost() {
  const Hwnd window = open_.back().window;
  // Popped before its window is destroyed, so that WindowGone no longer finds the level and
  // doesn't take this for a close from outside.
  open_.pop_back();
  windows_.DestroyWindow(window);
}

void SimMenus::EndPopup() {
  ending_ = true;
  while (!open_.empty()) CloseInnermost();
  owner_ = 0;
  ending_ = false;
}

// The level is removed first, so that EndPopup destroys the remaining windows and not the one
// already going.
void SimMenus::WindowGone(Hwnd hwnd) {
  if (!Shows(hwnd)) return;
  // A menu window destroyed from outside ends the menu.
  open_.erase(std::remove_if(open_.begin(), open_.end(),
                             [hwnd](const Level& level) { return level.window == hwnd; }),
              open_.end());
  EndPopup();
}

}  // namespace idle
