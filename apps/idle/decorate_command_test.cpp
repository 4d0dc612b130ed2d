/*
 * Checks RunDecorate from its arguments and streams through to its exit status, output and error
 * text. Most tests go through Decorate, which gives each call fresh string streams; the failed
 * read and the failed write call RunDecorate themselves, since they need a broken stream. Status 0
 * stands for success, 1 for a stream that fails and 2 for refused arguments.
 */
#include "idle/apps/idle/decorate_command.h"

#include <gtest/gtest.h>

#include <ios>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "idle/text/decorations.h"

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
  // The order turns round and the brackets swap sides: reversed alone, the text would be "3<
  // )ih(".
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
  // getline gives the same names with or without a final line end, so that is checked apart.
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
    // Stops at an empty message: find would give npos and size() - 1 would wrap to the same value,
    // so the next check would pass.
    ASSERT_FALSE(run.err.empty());
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
  }
  EXPECT_NE(Decorate({"Nope"}, "").err.find("\"Nope\""), std::string::npos);
}

TEST(DecorateCommandTest, LineDecorationsKeepTheInputsLineEnds) {
  struct Case {
    const char* name;
    const char* decoration;
    std::string input;
    std::string expected;
  };
  // Line ends keep their places while the text moves: in "flip, ends in place" the texts ab, cd,
  // ef are reversed, but CR LF still comes first and LF second.
  const Case cases[] = {
      {"LF lines stay apart", "MirrorText", "abc\ndef\n", "cba\nfed\n"},
      {"CR LF lines", "MirrorText", "(a\r\nb]\r\n", "a)\r\n[b\r\n"},
      {"CR lines", "MirrorText", "ab\rcd", "ba\rdc"},
      {"mixed, one for one", "DoubleLineChars", "a\r\nb\nc\rd", "aa\r\nbb\ncc\rdd"},
      {"empty lines", "MirrorText", "ab\n\n\ncd\n", "ba\n\n\ndc\n"},
      {"no final line end", "UnindentLines", " a\n b", "a\nb"},
      {"flip keeps the last line last", "FlipText", "ab\ncd\n", "cd\nab\n"},
      {"flip, ends in place", "FlipText", "ab\r\ncd\nef", "ef\r\ncd\nab"},
      {"indent adds no line", "IndentLines", "a\nb\n", " a\n b\n"},
      {"indent one empty line", "IndentLines", "\n", " \n"},
      {"indent nothing", "IndentLines", "", " "},
      {"a line end alone", "MirrorText", "\r\n", "\r\n"},
      {"LF CR is two line ends", "DoubleLineChars", "a\n\rb", "aa\n\rbb"},
  };
  for (const Case& c : cases) {
    const CommandRun run = Decorate({c.decoration}, c.input);
    EXPECT_EQ(run.status, 0) << c.name;
    EXPECT_EQ(run.out, c.expected) << c.name;
  }
}

TEST(DecorateCommandTest, ReportsAFailedRead) {
  // A stream whose reads fail, as a file stream's do on standard input that is a folder.
  struct FailingBuffer : std::streambuf {
    // An istream's own read functions catch this and set badbit, while a read straight from the
    // buffer lets it through. Either way the status must be 1.
    int_type underflow() override { throw std::ios_base::failure("read error"); }
  } failing;
  std::istream in(&failing);
  std::ostringstream out, err;
  EXPECT_EQ(RunDecorate({"MirrorText"}, in, out, err), 1);
  EXPECT_EQ(out.str(), "");
  EXPECT_NE(err.str().find("cannot read"), std::string::npos) << err.str();
  EXPECT_EQ(err.str().find('\n'), err.str().size() - 1) << "one line";
}

TEST(DecorateCommandTest, AnUnknownNameIsEchoedEscaped) {
  // The literal is split because a hex escape takes every hex digit after it: unsplit, \x9B would
  // swallow the 31.
  const CommandRun run = Decorate({"Mirror\xFF\xC2\x9B"
                                   "31m\x1B[2J"},
                                  "");
  EXPECT_EQ(run.status, 2);
  // FF is never valid UTF-8 and shows as a byte; C2 9B decodes to the control character U+009B and
  // shows as that.
  EXPECT_NE(run.err.find("\"Mirror\\xFF\\u009B31m\\x1B[2J\""), std::string::npos) << run.err;
  EXPECT_LT(Decorate({std::string(1 << 20, 'x')}, "").err.size(), 200u);
}

TEST(DecorateCommandTest, ReportsAFailedWrite) {
  std::istringstream in("a|b");
  std::ostringstream out, err;
  // With badbit set beforehand, every insertion fails.
  out.setstate(std::ios::badbit);
  EXPECT_EQ(RunDecorate({"BreakBars"}, in, out, err), 1);
  EXPECT_FALSE(err.str().empty());
}

}  // namespace
}  // namespace idle
