#pragma once
// The polling wait for a client window: tests a condition again and again with the program's
// events running in between, until it holds or the process-wide bound (WaitLimit) runs out.

#include <functional>
#include <string>

#include "platform/types.h"

namespace idle {

// Lets the pending events run, then tests `ready`; repeats until it holds (true) or the bound
// runs out (false). Sleeps between tests.
bool WaitFor(const std::function<bool()>& ready);

// The n-th child of `class_name` under `parent`, reached by n lookups each after the one before
// (past the last child the chain gives 0 and then starts again at the first).
Hwnd NthChild(Hwnd parent, const char* class_name, int n);

// The client's MDI area, or 0.
Hwnd FindMdiArea();

}  // namespace idle
