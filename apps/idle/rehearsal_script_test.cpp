#include "idle/apps/idle/rehearsal_script.h"

#include <gtest/gtest.h>

#include <string>

#include "idle/apps/idle/rehearsal_script_properties.h"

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

// A script file's steps are separated by ";" and by line ends of every kind; an error names
// the line of its step.
TEST(RehearsalScriptFile, TakesAStepALineAndNamesTheLineOfABadOne) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t steps;  // when it reads
    std::string error;  // when it does not: how the error begins
  };
  const Case cases[] = {
      {"LF", "0 type a\n1 click adv\n2 end\n", 3, ""},
      {"CR LF, blank lines and blanks", "\r\n 0 type a \r\n\r\n\t1 end\r\n", 2, ""},
      {"CR alone", "0 type a\r1 end", 2, ""},
      {"lines and semicolons", "0 type a; 1 click adv\n2 end;", 3, ""},
      {"typed text ends at the line end", "0 type two\nwords", 0, "line 2: step 2 \"words\""},
      {"after CR LF lines", "0 end\r\n\r\n1 jump\r\n", 0, "line 3: step 2 \"1 jump\""},
      {"after a CR", "0 end\r1 jump", 0, "line 2: step 2"},
      {"second step of a line", "0 end\n1 end; 0 end", 0, "line 2: step 3 \"0 end\""},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto steps = ParseRehearsalScriptFile(c.text, &error);
    if (c.error.empty()) {
      ASSERT_TRUE(steps.has_value()) << c.name << ": " << error;
      EXPECT_EQ(steps->size(), c.steps) << c.name;
    } else {
      EXPECT_FALSE(steps.has_value()) << c.name;
      EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.name << ": " << error;
    }
  }
  std::string error;
  const auto steps = ParseRehearsalScriptFile("0 type lunch\n1 click idle on", &error);
  ASSERT_TRUE(steps.has_value());
  EXPECT_EQ((*steps)[0].argument, "lunch") << "the line end is not typed";
  EXPECT_EQ((*steps)[1].argument, "idle on");
}

}  // namespace
}  // namespace idle
