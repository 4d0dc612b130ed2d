#pragma once
// A window's spec in one call, Spec(class_name, caption, parent, handler), for the windows a
// test makes by hand on a simulated desktop; further fields (base class, id, style, place) are
// set on the result. The simulated desktop's own tests write them so too.

#include "idle/platform/sim/sim_test_windows.h"  // IWYU pragma: export
