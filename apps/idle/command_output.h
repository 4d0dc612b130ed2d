#pragma once
// What the commands write on standard output.

#include <ostream>
#include <string_view>

namespace idle {

// Writes `text` to `out` and flushes it: 0, or 1 with one line on `err` when it cannot be
// written (a closed pipe, a full disk).
inline int WriteOutput(std::ostream& out, std::ostream& err, std::string_view text) {
  if (!(out << text).flush()) {
    err << "idle: cannot write to standard output\n";
    return 1;
  }
  return 0;
}

}  // namespace idle
