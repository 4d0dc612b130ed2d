#pragma once
// An event source for tests: it never has anything pending and counts how often the pump runs
// it.

#include "idle/platform/event_pump.h"

namespace idle {

class CountingSource : public EventSource {
 public:
  bool RunPending() override {
    ++runs;
    return false;
  }
  bool HasPending() const override { return false; }
  int runs = 0;
};

}  // namespace idle
