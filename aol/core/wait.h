#pragma once
// The polling wait for a client window: tests a condition again and again with the program's
// events running in between, until it holds or the process-wide bound (WaitLimit) runs out.

#include <functional>

namespace idle {

// Lets the pending events run, then tests `ready`; repeats until it holds (true) or the bound
// runs out (false). Sleeps between tests.
bool WaitFor(const std::function<bool()>& ready);

}  // namespace idle
