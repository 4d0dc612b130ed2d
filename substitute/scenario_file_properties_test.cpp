#include "idle/substitute/scenario_file_properties.h"

#include <gtest/gtest.h>

#include <string>

namespace idle {
namespace {

TEST(ScenarioFileProperties, HoldOnTheseFiles) {
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"empty", ""},
      {"nothing given", "{}"},
      {"raw bytes", "{\"a\xFF\": \x9B\x1B[2J}"},
      {"a line break in a key", "{\"screen\\nname\": 1}"},
      {"a line break in a text the code page cannot hold", "{\"screen_name\": \"\\u6F22\\n\"}"},
      {"a control in a profile's name", "{\"profiles\": {\"\\u001b[2J\": \"x\"}}"},
      {"C1 controls", "{\"screen_name\": \"\\u0085\\u009b\"}"},
      {"negative zero and the least time",
       "{\"faults\": {\"window_delay\": -0.0, \"quit_after\": -1e-300}}"},
      {"mail of empty fields",
       "{\"mail\": {\"new_mail\": [{\"date\": \"\"}, {\"line\": \"\\t\\t\"}]}}"},
      {"a number too large", "{\"faults\": {\"seed\": 18446744073709551616}}"},
      {"lines past the end", "{\"rooms\": [\n{\"name\": 1}\n]\n"},
  };
  // An empty result means that every property held; otherwise the comparison prints the broken one
  // beside the case's name.
  for (const Case& c : cases) EXPECT_EQ(CheckScenarioFileProperties(c.text), "") << c.name;
}

}  // namespace
}  // namespace idle
