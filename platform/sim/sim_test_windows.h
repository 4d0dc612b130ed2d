#pragma once
// For the simulated desktop's tests: what a new window is, in one call. Set further fields
// (base class, id, style, place) on the result.

#include <string>
#include <utility>

#include "idle/platform/host.h"

namespace idle {

inline WindowSpec Spec(std::string class_name, std::string caption = "", Hwnd parent = 0,
                       WindowHandler handler = nullptr) {
  WindowSpec spec;
  spec.class_name = std::move(class_name);
  spec.caption = std::move(caption);
  spec.parent = parent;
  spec.handler = std::move(handler);
  return spec;
}

}  // namespace idle
