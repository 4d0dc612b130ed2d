// The cases of menu bars: what GetMenu, GetSubMenu, GetMenuItemCount, GetMenuItemID and
// GetMenuStringA read of a window's menu bar (TableMenuBar), a window of this process and one
// of the second process's, as the library reads the client's.

#include <algorithm>
#include <string>
#include <vector>

#include "idle/apps/conformance/cases.h"

namespace idle::conformance {
namespace {

std::string Num(long long value) { return std::to_string(value); }

// GetMenuStringA into a buffer of `size` with guard bytes: the count, the text up to its NUL
// (or that the buffer holds none), and "!" when it wrote past the buffer.
std::string MenuString(HMENU menu, UINT item, int size, UINT flags) {
  std::vector<char> buffer(static_cast<std::size_t>(size) + 4, '#');
  const int count = GetMenuStringA(menu, item, buffer.data(), size, flags);
  const auto end = buffer.begin() + size;
  const auto nul = std::find(buffer.begin(), end, '\0');
  std::string reply =
      Num(count) + (nul == end ? " no NUL" : "\"" + std::string(buffer.begin(), nul) + "\"");
  if (std::any_of(end, buffer.end(), [](char c) { return c != '#'; })) reply += "!";
  return reply;
}

// Everything the library reads of `window`'s menu bar, handles as whether they are there.
std::string ReadMenuBar(Hwnd window) {
  const HMENU bar = GetMenu(window);
  const int menus = GetMenuItemCount(bar);
  std::string reply = "bar " + Num(bar != 0) + " menus " + Num(menus) + " ids " +
                      Num(static_cast<int>(GetMenuItemID(bar, 0))) + " " +
                      Num(static_cast<int>(GetMenuItemID(bar, 5)));
  for (int p = 0; p < 2; ++p) {
    const HMENU sub = GetSubMenu(bar, p);
    const int items = GetMenuItemCount(sub);
    reply += " | sub " + Num(sub != 0) + " items " + Num(items) + ":";
    for (int i = 0; i < items; ++i) {
      const UINT id = GetMenuItemID(sub, i);
      reply += " " + Num(static_cast<int>(id));
      // A separator's text is left out: the simulated desktop leaves the buffer as it was,
      // Wine writes an empty text, and Windows documents only the 0 it gives.
      if (id != 0) reply += "=" + MenuString(sub, static_cast<UINT>(i), 100, MF_BYPOSITION);
    }
    reply += " deeper " + Num(GetSubMenu(sub, 0) != 0) + " past " +
             Num(static_cast<int>(GetMenuItemID(sub, items)));
  }
  const HMENU file = GetSubMenu(bar, 0);
  reply += " | by id " + MenuString(file, 102, 100, MF_BYCOMMAND) + " short " +
           MenuString(file, 101, 5, MF_BYCOMMAND) + " none " +
           MenuString(file, 999, 100, MF_BYCOMMAND) + " menu " +
           MenuString(bar, 1, 100, MF_BYPOSITION);
  return reply;
}

std::vector<Case> AllMenuCases() {
  return {
      {"menu.bar_of_own_window",
       [](WindowMaker& m) {
         WindowRequest request;
         request.caption = "with menu";
         const Hwnd window = m.Make(request);
         const bool set = m.SetMenuBar(window, TableMenuBar());
         const std::string reply = "set " + Num(set) + " " + ReadMenuBar(window);
         m.Destroy(window);
         m.Pump();
         return reply;
       }},
      {"menu.bar_of_other_process", [](WindowMaker& m) { return ReadMenuBar(m.Other().window); },
       "Wine defect: Wine keeps a process's menus in that process, so that from another one "
       "GetMenu gives the bar's handle and every call on it fails (count -1, no submenu, no "
       "text); Windows keeps menus as user objects, whose handles are public to all processes, "
       "and the simulated desktop answers as Windows does"},
  };
}

}  // namespace

const std::vector<Case>& MenuCases() {
  static const std::vector<Case> cases = AllMenuCases();
  return cases;
}

}  // namespace idle::conformance
