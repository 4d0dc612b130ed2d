#include "idle/substitute/json_key_lines.h"

#include <gtest/gtest.h>

namespace idle {
namespace {

TEST(JsonKeyLinesTest, GivesTheLineOfEachKeyAndElementUnfooledByTheirTexts) {
  // Texts that hold what looks like structure, an escaped quote and an escaped key.
  const JsonKeyLines scan = ScanJsonKeyLines(
      "{\"a\": \"x\\\"]}{,:\",\n"
      " \"b\": [1,\n"
      "   {\"c\": \"d\"}, [true,\n"
      "   null]],\n"
      " \"e\\u0041\": {}\n"
      "}");
  const std::map<std::string, int> expected = {
      {"a", 1},    {"b", 2},       {"b[0]", 2},    {"b[1]", 3}, {"b[1].c", 3},
      {"b[2]", 3}, {"b[2][0]", 3}, {"b[2][1]", 4}, {"eA", 5},
  };
  EXPECT_EQ(scan.lines, expected);
  EXPECT_EQ(scan.duplicate, "");
  EXPECT_EQ(LineOf(scan, "b[2][1]"), 4);
  EXPECT_EQ(LineOf(scan, "b[1].missing"), 3);  // the value that holds it
  EXPECT_EQ(LineOf(scan, "zz"), 1);
}

TEST(JsonKeyLinesTest, NamesTheFirstKeyGivenTwiceInOneObject) {
  const JsonKeyLines scan = ScanJsonKeyLines(
      "[{\"a\": 1, \"b\": {\"a\": 2}},\n"
      " {\"a\": 1,\n"
      "  \"a\": 2}]");
  EXPECT_EQ(scan.duplicate, "[1].a");
  EXPECT_EQ(scan.duplicate_line, 3);
}

TEST(JsonKeyLinesTest, ValuesTooDeepToNoteTakeTheLineOfTheDeepestNotedOne) {
  // 100 lists deep, one a line: each of the first 63 has its own line, the deeper ones none, and
  // the key after them is noted again.
  std::string text = "{\"a\":\n";
  for (int depth = 1; depth <= 100; ++depth) text += "[\n";
  for (int depth = 1; depth <= 100; ++depth) text += "]";
  text += ",\n\"b\": {\"b\": 1, \"b\": 2}}";
  const JsonKeyLines scan = ScanJsonKeyLines(text);
  std::string path = "a";
  for (int depth = 1; depth < 100; ++depth) path += "[0]";
  EXPECT_EQ(LineOf(scan, path.substr(0, 1 + 3 * 63)), 2 + 63);
  EXPECT_EQ(LineOf(scan, path), 2 + 63);
  EXPECT_EQ(scan.lines.size(), 1u + 63u + 2u);
  EXPECT_EQ(LineOf(scan, "b"), 103);
  EXPECT_EQ(scan.duplicate, "b.b");
}

}  // namespace
}  // namespace idle
