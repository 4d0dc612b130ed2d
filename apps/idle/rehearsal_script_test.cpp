#include "apps/idle/rehearsal_script.h"

#include <gtest/gtest.h>

#include <string>

#include "apps/idle/rehearsal_script_properties.h"

namespace idle {
namespace {

// Scripts the parser's properties must hold on (rehearsal_script_fuzz checks them on whatever
// libFuzzer makes up); the inputs that it found to break them stay here by name.
TEST(RehearsalScriptProperties, HoldOnTheseScripts) {
  struct Case {
    const char* name;
    std::string script;
  };
  const Case cases[] = {
      {"empty", ""},
      {"blank steps", " ; ;\t;"},
      {"every action", "0 type lunch; 0.5 click idle on; 200.25 click idle off; 300 end"},
      {"typed text with blanks inside", "1 type  a  b"},
      {"typed nothing", "1 type"},
      {"tiny time", "0.000000000000000000000000000001 end"},
      {"latest time", "999999999.99999999999 end; 1000000000 end"},
      {"past the latest", "1000000000.0000001 end"},
      {"raw bytes in a step", "1 click \xFF\x1B[2J\xC2\x85"},
      {"a long step", "1 click " + std::string(100000, '\xC3')},
      {"times out of order", "5 end; 4 end"},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckRehearsalScriptProperties(c.script), "") << c.name;
}

}  // namespace
}  // namespace idle
