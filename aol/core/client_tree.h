#pragma once
// Lookups in the client's window tree that several operations share.

#include <functional>
#include <vector>

#include "idle/platform/types.h"

namespace idle {

// A child of `parent` as FindWindowExA finds it, and 0 under no window (0): FindWindowExA(0, ...)
// would look through every top-level window of the desktop, where the child of a window that
// has not come (or has gone) never is. Polls for a window inside another use it, so that they
// look only where the window can come.
Hwnd FindChild(Hwnd parent, Hwnd child_after, const char* class_name, const char* caption);

// The n-th child of `class_name` under `parent` (0 under no window), reached by n lookups each
// after the one before (past the last child the chain gives 0 and then starts again at the first).
// A large n costs no more than a lap of the chain: the lookups after the first lap to 0 are those
// past its laps.
Hwnd NthChild(Hwnd parent, const char* class_name, int n);

// The client's MDI area, or 0.
Hwnd FindMdiArea();

// The first "AOL Child" of the client's MDI area, in z-order (topmost first), for which `test`
// holds; 0 when there is none.
Hwnd FindClientWindow(const std::function<bool(Hwnd child)>& test);

// The windows of `class_name` and `caption` (nullptr: any) under `parent` (0: the top-level
// ones) for which `test` holds (none given: all), in z-order.
std::vector<Hwnd> WindowsOf(Hwnd parent, const char* class_name, const char* caption,
                            const std::function<bool(Hwnd)>& test = nullptr);
// The client's "America Online" dialogs, in z-order.
std::vector<Hwnd> ClientDialogs();
// The first of `now` that was not open `before`: the one an operation brought about, never one
// that stood open when it began (the user's, or another operation's).
Hwnd FirstNew(const std::vector<Hwnd>& now, const std::vector<Hwnd>& before);

}  // namespace idle
