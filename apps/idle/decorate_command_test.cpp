#include "apps/idle/decorate_command.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "text/decorations.h"

namespace idle {
namespace {

struct CommandRun {
  int status;
  std::string out, err;
};

CommandRun Decorate(const std::vector<std::string>& args, const std::string& input) {
  std::istringstream in(input);
  std::ostringstream out, err;
  const int status = RunDecorate(args, in, out, err);
  return {status, out.str(), err.str()};
}

TEST(DecorateCommandTest, WritesTheDecoratedTextAndNothingElse) {
  const CommandRun mirror = Decorate({"MirrorText"}, "(hi) <3");
  EXPECT_EQ(mirror.status, 0);
  EXPECT_EQ(mirror.out, "3> (ih)");
  EXPECT_EQ(mirror.err, "");
  // Bytes go through as they are: line breaks, invalid UTF-8.
  EXPECT_EQ(Decorate({"BreakBars"}, "a\r\n\xFF|\n").out, "a\r\n\xFF¦\n");
  EXPECT_EQ(Decorate({"StyleOverlines1"}, "").out, "");
  EXPECT_EQ(Decorate({"IndentLines"}, "").out, " ");
}

TEST(DecorateCommandTest, ListsEveryNameItAccepts) {
  const CommandRun list = Decorate({"list"}, "");
  EXPECT_EQ(list.status, 0);
  std::istringstream lines(list.out);
  std::vector<std::string> names;
  for (std::string name; std::getline(lines, name);) names.push_back(name);
  ASSERT_EQ(names.size(), AllDecorations().size());
  EXPECT_EQ(list.out.back(), '\n');
  for (const std::string& name : names) {
    EXPECT_EQ(Decorate({name}, "a|b").status, 0) << name;
  }
  EXPECT_EQ(Decorate({names.front()}, "a|b").out, "a¦b");
}

TEST(DecorateCommandTest, RefusesWhatItDoesNotKnow) {
  const std::vector<std::vector<std::string>> refused = {
      {"Nope"}, {"mirrortext"}, {"Bad\nName"}, {}, {"MirrorText", "extra"}};
  for (const auto& args : refused) {
    const CommandRun run = Decorate(args, "text");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    ASSERT_FALSE(run.err.empty());
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
  }
  EXPECT_NE(Decorate({"Nope"}, "").err.find("\"Nope\""), std::string::npos);
}

TEST(DecorateCommandTest, ReportsAFailedWrite) {
  std::istringstream in("a|b");
  std::ostringstream out, err;
  out.setstate(std::ios::badbit);
  EXPECT_EQ(RunDecorate({"BreakBars"}, in, out, err), 1);
  EXPECT_FALSE(err.str().empty());
}

}  // namespace
}  // namespace idle
