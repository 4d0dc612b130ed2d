#include "aol/core/client_tree.h"

#include "platform/api.h"

namespace idle {

Hwnd NthChild(Hwnd parent, const char* class_name, int n) {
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
  return FindWindowExA(frame, 0, "MDIClient", nullptr);
}

Hwnd FindClientWindow(const std::function<bool(Hwnd child)>& test) {
  const Hwnd area = FindMdiArea();
  for (Hwnd child = FindWindowExA(area, 0, "AOL Child", nullptr); child != 0;
       child = FindWindowExA(area, child, "AOL Child", nullptr)) {
    if (test(child)) return child;
  }
  return 0;
}

}  // namespace idle
