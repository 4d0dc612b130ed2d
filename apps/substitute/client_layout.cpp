// Our headers first and <windows.h> last, since it defines many of our names as macros.
//
// Every window is laid out from what it holds, read off the real windows: a chat room is the
// client's window with a people list and two rich text views, a form is anything else. The
// windows of the MDI area are placed once they have their caption (a family captions its window
// once its controls are there), and again only when the area's size changes, so that a window
// a person moved stays where they put it while others open.

#include "idle/apps/substitute/client_layout.h"

#include <algorithm>
#include <string>

// clang-format off
#include <windows.h>
#include "idle/platform/win32/convert_win32.h"
// clang-format on

namespace idle {
namespace {

using win32::FromHwnd;
using win32::ToHwnd;

// The pane takes about a quarter of the screen's height, never less than a few lines.
constexpr int kPaneShare = 24;  // per cent
constexpr int kPaneLeast = 140;

constexpr int kMargin = 8;
constexpr int kGap = 6;
constexpr int kRowHeight = 22;
constexpr int kLabelWidth = 70;
constexpr int kButtonWidth = 76;
constexpr int kButtonHeight = 26;
constexpr int kHeaderHeight = 20;  // where a plain window with children shows its own text
constexpr int kToolbarHeight = 38;
constexpr int kCascadeStep = 28;

std::string ClassOf(HWND hwnd) {
  char name[64] = {};
  ::GetClassNameA(hwnd, name, sizeof name);
  return name;
}

bool Is(HWND hwnd, const char* class_name) { return ClassOf(hwnd) == class_name; }

std::vector<HWND> Children(HWND parent) {
  std::vector<HWND> children;
  for (HWND child = ::GetWindow(parent, GW_CHILD); child != nullptr;
       child = ::GetWindow(child, GW_HWNDNEXT)) {
    children.push_back(child);
  }
  return children;
}

SIZE ClientSize(HWND hwnd) {
  RECT r{};
  ::GetClientRect(hwnd, &r);
  return {r.right - r.left, r.bottom - r.top};
}

// The child's rectangle in its parent's client area.
RECT PlaceIn(HWND child) {
  RECT r{};
  ::GetWindowRect(child, &r);
  ::MapWindowPoints(HWND_DESKTOP, ::GetParent(child), reinterpret_cast<::POINT*>(&r), 2);
  return r;
}

void Put(HWND hwnd, int x, int y, int width, int height) {
  ::SetWindowPos(hwnd, nullptr, x, y, std::max(width, 1), std::max(height, 1),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// Changes the style bits of a window's frame (WS_ bits `add` set, `remove` cleared).
void Restyle(HWND hwnd, LONG_PTR add, LONG_PTR remove) {
  const LONG_PTR style = ::GetWindowLongPtrA(hwnd, GWL_STYLE);
  const LONG_PTR wanted = (style | add) & ~remove;
  if (wanted == style) return;
  ::SetWindowLongPtrA(hwnd, GWL_STYLE, wanted);
  ::SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// What a control is to the layout.
bool IsIcon(HWND hwnd) { return Is(hwnd, "_AOL_Icon"); }
bool IsLabel(HWND hwnd) {
  const std::string name = ClassOf(hwnd);
  return name == "_AOL_Static" || name == "Static" || name == "_AOL_Glyph";
}
bool IsArea(HWND hwnd) {
  const std::string name = ClassOf(hwnd);
  return name == "RICHCNTL" || name == "_AOL_View" || name == "_AOL_Listbox" ||
         name == "_AOL_Tree" || name == "ListBox" || name == "_AOL_TabControl";
}

bool IsRoom(HWND window) {
  int views = 0;
  bool people = false;
  for (HWND child : Children(window)) {
    views += Is(child, "RICHCNTL");
    people = people || Is(child, "_AOL_Listbox");
  }
  return people && views >= 2;
}

bool HasArea(HWND window) {
  const std::vector<HWND> children = Children(window);
  return std::any_of(children.begin(), children.end(), IsArea);
}

// The height a label's text takes at `width`, at least a row's.
int LabelHeight(HWND label, int width) {
  char text[1024] = {};
  const int n = ::GetWindowTextA(label, text, sizeof text);
  if (n <= 0) return kRowHeight - 4;
  HDC dc = ::GetDC(label);
  HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
  RECT r{0, 0, width - 4, 0};
  ::DrawTextA(dc, text, n, &r, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
  ::SelectObject(dc, old);
  ::ReleaseDC(label, dc);
  return std::max<int>(kRowHeight - 4, r.bottom - r.top + 4);
}

// A row of buttons along the bottom of `width`, wrapped as they need; their height.
int ButtonRowsHeight(std::size_t buttons, int width) {
  if (buttons == 0) return 0;
  const int per_row = std::max(1, (width - 2 * kMargin + kGap) / (kButtonWidth + kGap));
  const int rows = (static_cast<int>(buttons) + per_row - 1) / per_row;
  return rows * (kButtonHeight + kGap);
}

void PutButtons(const std::vector<HWND>& buttons, int width, int bottom) {
  const int per_row = std::max(1, (width - 2 * kMargin + kGap) / (kButtonWidth + kGap));
  int y = bottom - ButtonRowsHeight(buttons.size(), width) + kGap;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const int column = static_cast<int>(i) % per_row;
    if (i > 0 && column == 0) y += kButtonHeight + kGap;
    Put(buttons[i], kMargin + column * (kButtonWidth + kGap), y, kButtonWidth, kButtonHeight);
  }
}

// A chat room: the view above the input on the left, the people list under its heading on
// the right, the buttons along the bottom.
void ArrangeRoom(HWND room) {
  const SIZE size = ClientSize(room);
  const int people_width = std::clamp<int>(size.cx / 4, 130, 200);
  const int right = size.cx - kMargin - people_width;
  const int bottom = size.cy - kMargin - kButtonHeight - kGap;
  HWND view = nullptr, input = nullptr, list = nullptr, heading = nullptr, count = nullptr;
  std::vector<HWND> buttons;
  for (HWND child : Children(room)) {
    if (Is(child, "RICHCNTL")) (view == nullptr ? view : input) = child;
    if (Is(child, "_AOL_Listbox")) list = child;
    if (Is(child, "_AOL_Static")) (heading == nullptr ? heading : count) = child;
    if (IsIcon(child)) buttons.push_back(child);
  }
  const int text_width = right - 2 * kMargin;
  if (view != nullptr) Put(view, kMargin, kMargin, text_width, bottom - 2 * kGap - 26 - kMargin);
  if (input != nullptr) Put(input, kMargin, bottom - 26 - kGap, text_width, 26);
  if (heading != nullptr) {
    Restyle(heading, 0, WS_BORDER);
    Put(heading, right, kMargin, people_width, 18);
  }
  const int list_top = kMargin + 20;
  const int count_height = count != nullptr ? 20 : 0;
  if (list != nullptr) {
    Put(list, right, list_top, people_width, bottom - kGap - count_height - list_top);
  }
  if (count != nullptr) {
    Restyle(count, 0, WS_BORDER);
    Put(count, right, bottom - kGap - count_height + 2, people_width, 18);
  }
  PutButtons(buttons, size.cx, size.cy - kMargin);
}

// Any other window: its controls in rows from the top (a label and the box after it on one
// row), what shows lines of text or lists sharing the height that is left, the buttons along
// the bottom. Below whatever the program placed itself at the top, and below the window's own
// text where it shows one.
void ArrangeForm(HWND parent, const std::vector<HWND>& controls) {
  const SIZE size = ClientSize(parent);
  const int width = size.cx - 2 * kMargin;
  int top = kMargin;
  const LONG_PTR style = ::GetWindowLongPtrA(parent, GWL_STYLE);
  if ((style & WS_CHILD) != 0 && (style & WS_CAPTION) != WS_CAPTION &&
      ::GetWindowTextLengthA(parent) > 0) {
    top = kHeaderHeight + kGap;
  }
  for (HWND child : Children(parent)) {
    if (std::find(controls.begin(), controls.end(), child) != controls.end()) continue;
    const RECT r = PlaceIn(child);
    if (r.top < size.cy / 2) top = std::max<int>(top, r.bottom + kGap);
  }

  struct Row {
    HWND label = nullptr;
    HWND control = nullptr;
    int height = 0;  // 0: an area, which shares what is left
  };
  std::vector<Row> rows;
  std::vector<HWND> buttons;
  for (std::size_t i = 0; i < controls.size(); ++i) {
    HWND child = controls[i];
    if (IsIcon(child)) {
      buttons.push_back(child);
    } else if (IsArea(child)) {
      rows.push_back({nullptr, child, 0});
    } else if (IsLabel(child) && i + 1 < controls.size() && !IsLabel(controls[i + 1]) &&
               !IsArea(controls[i + 1]) && !IsIcon(controls[i + 1])) {
      rows.push_back({child, controls[i + 1], kRowHeight});
      ++i;
    } else if (IsLabel(child)) {
      rows.push_back({child, nullptr, LabelHeight(child, width)});
    } else {
      rows.push_back({nullptr, child, kRowHeight});
    }
  }
  const int buttons_height = ButtonRowsHeight(buttons.size(), size.cx);
  int fixed = 0, areas = 0;
  for (const Row& row : rows) {
    fixed += row.height + kGap;
    areas += row.height == 0;
  }
  const int left = size.cy - top - kMargin - buttons_height - fixed;
  const int area_height = areas > 0 ? std::max(40, left / areas - kGap) : 0;
  int y = top;
  for (const Row& row : rows) {
    const int height = row.height != 0 ? row.height : area_height;
    if (row.label != nullptr) {
      Restyle(row.label, 0, WS_BORDER);
      const int label_width = row.control != nullptr ? kLabelWidth : width;
      Put(row.label, kMargin, y + 2, label_width, row.control != nullptr ? height - 4 : height);
    }
    if (row.control != nullptr) {
      const int x = kMargin + (row.label != nullptr ? kLabelWidth + kGap : 0);
      Put(row.control, x, y, kMargin + width - x, height);
    }
    y += height + kGap;
  }
  PutButtons(buttons, size.cx, size.cy - kMargin);
}

// The pages of a tab control side by side, each as a column with its name above its list.
void ArrangeColumns(HWND parent, const std::vector<HWND>& pages) {
  const SIZE size = ClientSize(parent);
  const int n = static_cast<int>(pages.size());
  const int width = (size.cx - (n - 1) * kGap) / std::max(1, n);
  for (int i = 0; i < n; ++i) Put(pages[i], i * (width + kGap), 0, width, size.cy);
}

// A top-level window made without a place: a dialog near the top of the screen's middle, where
// the panel (in the middle) leaves it in sight; a window of the client's own somewhat larger.
void PlaceTopLevel(HWND window) {
  RECT work{};
  ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  const bool dialog = Is(window, "#32770");
  const int width = dialog ? 380 : 460;
  const int height = dialog ? 160 : 340;
  const int x = work.left + (work.right - work.left - width) / 2;
  const int y = work.top + (work.bottom - work.top) / 8;
  Put(window, x, y, width, height);
}

}  // namespace

ScreenShares ShareTheScreen() {
  RECT work{};
  ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  const int width = work.right - work.left;
  const int height = work.bottom - work.top;
  const int pane = std::max(kPaneLeast, height * kPaneShare / 100);
  return {{work.left, work.top, width, height - pane},
          {work.left, work.bottom - pane, width, pane}};
}

void ClientLayout::FitFrame(Hwnd frame) {
  const WindowRect place = ShareTheScreen().frame;
  Put(ToHwnd(frame), place.x, place.y, place.width, place.height);
}

void ClientLayout::Arrange(Hwnd parent_handle, const std::vector<Hwnd>& unplaced) {
  if (parent_handle == 0) {
    for (Hwnd window : unplaced) PlaceTopLevel(ToHwnd(window));
    return;
  }
  HWND parent = ToHwnd(parent_handle);
  const std::string kind = ClassOf(parent);
  const SIZE size = ClientSize(parent);
  std::vector<HWND> windows;
  for (Hwnd child : unplaced) windows.push_back(ToHwnd(child));
  if (kind == "MDIClient") {
    ArrangeMdiArea(parent_handle, unplaced);
  } else if (kind == "AOL Frame25") {
    // The toolbar across the top, the MDI area below it.
    for (Hwnd child : unplaced) {
      HWND hwnd = ToHwnd(child);
      if (Is(hwnd, "AOL Toolbar")) Put(hwnd, 0, 0, size.cx, kToolbarHeight);
      if (Is(hwnd, "MDIClient")) {
        ::SetClassLongPtrA(hwnd, GCLP_HBRBACKGROUND,
                           reinterpret_cast<LONG_PTR>(::GetSysColorBrush(COLOR_APPWORKSPACE)));
        Put(hwnd, 0, kToolbarHeight, size.cx, size.cy - kToolbarHeight);
      }
    }
  } else if (kind == "AOL Toolbar" || kind == "_AOL_Combobox") {
    for (Hwnd child : unplaced) Put(ToHwnd(child), 0, 0, size.cx, size.cy);
  } else if (kind == "_AOL_Toolbar") {
    // The keyword box after the icons.
    int after_icons = kMargin;
    for (HWND child : Children(parent)) {
      if (IsIcon(child)) after_icons = std::max<int>(after_icons, PlaceIn(child).right + 12);
    }
    for (Hwnd child : unplaced) {
      Put(ToHwnd(child), after_icons, 7, size.cx - after_icons - kMargin, 24);
    }
  } else if (kind == "_AOL_TabControl") {
    ArrangeColumns(parent, windows);
  } else if (kind == "AOL Child" && IsRoom(parent)) {
    ArrangeRoom(parent);
  } else {
    ArrangeForm(parent, windows);
  }
}

void ClientLayout::ArrangeMdiArea(Hwnd area_handle, const std::vector<Hwnd>& unplaced) {
  HWND area = ToHwnd(area_handle);
  const SIZE size = ClientSize(area);
  if (size.cx != area_width_ || size.cy != area_height_) {
    // A new size: everything is placed anew.
    area_width_ = size.cx;
    area_height_ = size.cy;
    settled_.clear();
    cascade_ = rooms_ = 0;
  }
  for (auto it = settled_.begin(); it != settled_.end();) {
    it = ::IsWindow(ToHwnd(*it)) ? std::next(it) : settled_.erase(it);
  }
  for (Hwnd handle : unplaced) {
    HWND window = ToHwnd(handle);
    if (!Is(window, "AOL Child") || settled_.count(handle) != 0) continue;
    const bool captioned = ::GetWindowTextLengthA(window) > 0;
    if (captioned) {
      settled_.insert(handle);
      // Its caption in a title bar; its controls laid out in what is left.
      Restyle(window, WS_CAPTION | WS_CLIPCHILDREN, 0);
    }
    if (captioned && IsRoom(window)) {
      const int step = kCascadeStep * rooms_++;
      Put(window, step, step, size.cx * 64 / 100, size.cy - step);
      continue;
    }
    // Until it has its caption, a window is where the next of the cascade would go.
    const bool small = captioned && !HasArea(window);
    const int width = small ? std::min<int>(340, size.cx * 36 / 100) : size.cx * 56 / 100;
    const int height = small ? std::min<int>(180, size.cy * 40 / 100) : size.cy * 78 / 100;
    const int step = kCascadeStep * (cascade_ % 6);
    if (captioned) ++cascade_;
    Put(window, std::max<int>(0, size.cx - width - step), step, width, height);
  }
}

}  // namespace idle
