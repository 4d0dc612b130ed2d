#pragma once
// `idle tree [--scenario FILE | --own-client] [--all]`: the client's window tree as the library
// sees it, one window a line, indented two spaces a level, children in z-order (topmost first):
//
//   0x00000010 "AOL Frame25" "America Online" pid 2
//     0x00000021 "_AOL_Listbox" "" pid 2 items 2
//       "SunnyDay"
//       "Guest"
//
// that is the handle (as `idle call` takes it), the class, the caption, the process id, then
// "hidden" for a window not shown, `text "..."` for the controls whose text the library reads,
// `items N` with the items on the lines below for the lists, and `checked`, `unchecked` or
// `indeterminate` for the client's check boxes. Without --all the top-level windows are the
// client's (those of its frame's process); with it, every one.
//
// It runs against the substitute client of the scenario (default: the Lobby) on the simulated
// desktop, where a fresh world of the same scenario gives the same handles. Exit status 0; 1
// with one line on `err` when no client is running (without --all) or `out` cannot be written;
// 2 with one line for a command line it cannot read.

#include <iosfwd>
#include <string>
#include <vector>

#include "aol/core/window_tree.h"

namespace idle {

int RunTree(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The lines of `windows` and their trees, as RunTree writes them.
std::string TreeText(const std::vector<WindowNode>& windows);

}  // namespace idle
