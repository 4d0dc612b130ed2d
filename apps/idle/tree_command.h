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
// desktop, where a fresh world of the same scenario gives the same handles. Exit status
// (outcome.h) 0; 3 (no client) with one line on `err` when no client is running (without
// --all); 1 when `out` cannot be written; 2 with one line for a command line it cannot read.

#include <iosfwd>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "idle/aol/core/window_tree.h"

namespace idle {

int RunTree(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The lines of `windows` and their trees, as RunTree writes them.
std::string TreeText(const std::vector<WindowNode>& windows);

// The same as JSON: a list of windows, each {"handle": "0x00000010", "class": ..., "caption":
// ..., "pid": N, "visible": true or false, then where the window has them "text": ...,
// "check": "checked" (or "unchecked", "indeterminate"), "items": [...], and "children": [...]}.
nlohmann::ordered_json TreeJson(const std::vector<WindowNode>& windows);

// The usage's part on `idle tree`.
std::string_view TreeUsage();

}  // namespace idle
