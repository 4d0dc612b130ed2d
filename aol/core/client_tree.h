#pragma once
// Lookups in the client's window tree that several operations share.

#include <functional>

#include "platform/types.h"

namespace idle {

// The n-th child of `class_name` under `parent`, reached by n lookups each after the one before
// (past the last child the chain gives 0 and then starts again at the first). A large n costs no
// more than a lap of the chain: the lookups after the first lap to 0 are those past its laps.
Hwnd NthChild(Hwnd parent, const char* class_name, int n);

// The client's MDI area, or 0.
Hwnd FindMdiArea();

// The first "AOL Child" of the client's MDI area, in z-order (topmost first), for which `test`
// holds; 0 when there is none.
Hwnd FindClientWindow(const std::function<bool(Hwnd child)>& test);

}  // namespace idle
