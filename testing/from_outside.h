#pragma once
// Driving the substitute client's windows from outside, as the library drives them, for the
// library's tests: the client's frame, MDI area and toolbar icons found by class, texts set and
// read with messages, keys and clicks sent, the program's clock let run with the events running
// (RunFor), a virtual clock and an event pump installed for a fixture's lifetime (VirtualTime),
// and what the client and the trace then tell. All of it in namespace idle::from_outside.

#include "idle/substitute/test_support.h"  // IWYU pragma: export
#include "idle/testing/scenario.h"         // IWYU pragma: export
