#include "idle/aol/core/client_tree.h"

#include <algorithm>

#include "idle/platform/api.h"

namespace idle {

Hwnd FindChild(Hwnd parent, Hwnd child_after, const char* class_name, const char* caption) {
  return parent == 0 ? 0 : FindWindowExA(parent, child_after, class_name, caption);
}

Hwnd NthChild(Hwnd parent, const char* class_name, int n) {
  if (parent == 0) return 0;
  Hwnd child = 0;
  for (int i = 0; i < n; ++i) {
    child = FindWindowExA(parent, child, class_name, nullptr);
    // Back at 0 after i + 1 lookups: the chain goes round in laps of that many, so the
    // lookups left come to the same as what is left of them past their whole laps.
    if (child == 0) n = i + 1 + (n - i - 1) % (i + 1);
  }
  return child;
}

Hwnd FindMdiArea() {
  const Hwnd frame = FindWindowA("AOL Frame25", nullptr);
  return FindChild(frame, 0, "MDIClient", nullptr);
}

Hwnd FindClientWindow(const std::function<bool(Hwnd child)>& test) {
  const Hwnd area = FindMdiArea();
  for (Hwnd child = FindChild(area, 0, "AOL Child", nullptr); child != 0;
       child = FindChild(area, child, "AOL Child", nullptr)) {
    if (test(child)) return child;
  }
  return 0;
}

std::vector<Hwnd> WindowsOf(Hwnd parent, const char* class_name, const char* caption,
                            const std::function<bool(Hwnd)>& test) {
  std::vector<Hwnd> found;
  for (Hwnd w = FindWindowExA(parent, 0, class_name, caption); w != 0;
       w = FindWindowExA(parent, w, class_name, caption)) {
    if (!test || test(w)) found.push_back(w);
  }
  return found;
}

std::vector<Hwnd> ClientDialogs() { return WindowsOf(0, "#32770", "America Online"); }

Hwnd FirstNew(const std::vector<Hwnd>& now, const std::vector<Hwnd>& before) {
  for (Hwnd w : now) {
    if (std::find(before.begin(), before.end(), w) == before.end()) return w;
  }
  return 0;
}

}  // namespace idle
