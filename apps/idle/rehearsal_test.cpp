#include "idle/apps/idle/rehearsal.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "idle/platform/posix/test_support.h"

namespace idle {
namespace {

// Stands at the head of the panel's chat lines. The unclosed quotes in it are part of the expected
// text, which is compared byte for byte.
const std::string kBullet = "<font face=\"wingdings>L</font><font face=\"tahoma>";

struct Result {
  int status;
  std::string out, err;
};

// Uses new streams for each call, so no output carries over from one case to the next.
Result Rehearse(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int status = RehearseCommand(args, out, err);
  return {status, out.str(), err.str()};
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  return text;
}

TEST(Rehearsal, IdleModeWithAReason) {
  // The first round ends at 2.0, and a pause of 60 seconds puts the next heading at 62.0. A round
  // and its pause take 62 seconds, so headings follow at 124.0 and 186.0. The next would come at
  // 248.0, but the click at 200.5 turns idle mode off first.
  const Result r = Rehearse({"0 type lunch; 0.5 click idle on; 200.5 click idle off; 300 end"});
  const std::string reason = kBullet + " Reason:</font></font> lunch";
  const std::string heading = kBullet + " <B>t</b>oviKs Idle";
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, Lines({
                       "0.5 chat " + kBullet + "<B> t</b>oviKs Idle",
                       "1.0 chat " + kBullet + " Guest Is Now Idle",
                       "2.0 chat " + reason,
                       "62.0 chat " + heading,
                       "63.0 chat " + kBullet + " Guest Is Idle For 1/Mins",
                       "64.0 chat " + reason,
                       "124.0 chat " + heading,
                       "125.0 chat " + kBullet + " Guest Is Idle For 2/Mins",
                       "126.0 chat " + reason,
                       "186.0 chat " + heading,
                       "187.0 chat " + kBullet + " Guest Is Idle For 3/Mins",
                       "188.0 chat " + reason,
                       "200.5 chat " + heading,
                       "201.0 chat " + kBullet + " Idle  Off",
                       "202.0 chat " + kBullet + " Guest Is No Longer Idle",
                       "300.0 end",
                   }));
}

TEST(Rehearsal, ExitDuringIdleModeEndsEverything) {
  // The end at 500 must leave no line, as the exit at 12.0 has already ended the program. The name
  // goes in as UTF-8, through the ANSI code page and back, so its accented letter checks both
  // conversions.
  const Result r =
      Rehearse({"0 click idle on; 10 click exit; 500 end", "--screen-name", "Zo\u00EB"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, Lines({
                       "0.0 chat " + kBullet + "<B> t</b>oviKs Idle",
                       "1.0 chat " + kBullet + " Zo\u00EB Is Now Idle",
                       "2.0 chat " + kBullet + " Reason:</font></font> N/A",
                       "10.0 chat " + kBullet + " t<b>o</b>viks <b>i</b>dle",
                       "11.0 chat " + kBullet + "<b></b>b<b>y:</b> <b>t</b>oviK",
                       "12.0 chat " + kBullet + "<b>unloaded",
                       "12.0 exit",
                   }));
}

// The end comes while a handler waits: the handler returns without another line or message, and
// the rehearsal returns.
TEST(Rehearsal, AnEndWhileAHandlerWaitsPostsNothingMore) {
  // What idle mode sends before its second pause. The next heading would come at 124.0, so ends at
  // 100 and at 70 both fall in that pause and add just their own line.
  const std::string idle_until_64 = Lines({
      "0.0 chat " + kBullet + "<B> t</b>oviKs Idle",
      "1.0 chat " + kBullet + " Guest Is Now Idle",
      "2.0 chat " + kBullet + " Reason:</font></font> N/A",
      "62.0 chat " + kBullet + " <B>t</b>oviKs Idle",
      "63.0 chat " + kBullet + " Guest Is Idle For 1/Mins",
      "64.0 chat " + kBullet + " Reason:</font></font> N/A",
  });
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string out;
  };
  // In the last case the click has sent its chat line, but the end at 0.1 comes before the message
  // window is ready, so no im line may appear.
  const Case cases[] = {
      {"end step in idle mode's pause",
       {"0 click idle on; 100 end"},
       idle_until_64 + "100.0 end\n"},
      {"--until in idle mode's pause",
       {"0 click idle on", "--until", "70"},
       idle_until_64 + "70.0 end\n"},
      {"end while a message waits for its window",
       {"0 click ims on; 0.1 end"},
       Lines({"0.0 chat " + kBullet + " <B>ims</b>on", "0.1 end"})},
  };
  for (const Case& c : cases) {
    const Result r = Rehearse(c.args);
    EXPECT_EQ(r.status, 0) << c.name;
    EXPECT_EQ(r.out, c.out) << c.name;
  }
}

TEST(Rehearsal, InstantMessagesBoxesAndNoRoom) {
  // There is no end step, so the --until time closes the transcript. The two clicks at 9 seconds
  // show that steps may share a time.
  const Result r = Rehearse({"0 click ims off; 5 click ims on; 9 click Help; 9 click toviK",
                             "--no-room", "--until", "20"});
  EXPECT_EQ(r.status, 0);
  // No room: the chat lines go nowhere, the messages still go out once their windows open.
  const std::string out = r.out;
  std::istringstream lines(out);
  // Reads the time and the kind as words and the remainder with getline. A line that stops after
  // its kind, such as "20.0 end", gives an empty rest and does not break the loop.
  for (std::string time, kind, rest; lines >> time >> kind && std::getline(lines, rest);) {
    EXPECT_NE(kind, "chat") << out;
  }
  EXPECT_NE(out.find(" im $IM_OFF =)\n"), std::string::npos) << out;
  EXPECT_NE(out.find(" im $IM_ON =)\n"), std::string::npos) << out;
  EXPECT_NE(out.find("9.0 box email me at "), std::string::npos) << out;
  // The messages must keep the order of the clicks. Their times are left unchecked.
  EXPECT_LT(out.find("im $IM_OFF"), out.find("im $IM_ON"));
  // Searching back from the last character but one skips the final line break and finds the one
  // before the last line, so the whole last line is compared.
  EXPECT_EQ(out.substr(out.rfind('\n', out.size() - 2) + 1), "20.0 end\n");
}

TEST(Rehearsal, NoClientStillRunsThePanel) {
  // The exit line comes from the toolkit, not from the client, so it is printed even when no
  // client runs.
  const Result r = Rehearse({"1 click adv; 3 click exit", "--no-client"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "5.0 exit\n");  // adv 1 s, exit's two pauses: nothing reaches a client
}

TEST(Rehearsal, ScriptsThatCannotBeRead) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* names;  // what the error line must name
  };
  const std::string huge_step = "0 jump " + std::string(1 << 20, 'x');
  const Case cases[] = {
      {"unknown action", {"0.5 click idle on; 3 jump"}, "step 2 \"3 jump\""},
      {"unknown caption", {"1 click idle maybe"}, "\"idle maybe\""},
      {"label without a handler", {"1 click Reason:"}, "\"Reason:\""},
      {"title strip", {"1 click dezeRe Vivi"}, "\"dezeRe Vivi\""},
      {"times out of order", {"5 click adv; 2 click exit"}, "step 2"},
      {"bad number", {"1,5 click adv"}, "step 1 \"1,5 click adv\""},
      {"negative time", {"-1 end"}, "step 1"},
      {"no action", {"7"}, "step 1"},
      {"step past the latest time", {"9300000000 click adv"}, "step 1"},
      {"step just past the latest time", {"1000000000.1 end"}, "up to 1000000000"},
      {"no script", {}, "needs a script"},
      {"bad --until", {"1 end", "--until", "soon"}, "--until"},
      {"--until past the latest time",
       {"1 click adv", "--until", "10000000000"},
       "--until \"10000000000\" is out of range (at most 1000000000 seconds)"},
      {"--until with an exponent", {"1 click adv", "--until", "1e10"}, "\"1e10\""},
      {"--until infinity", {"1 click adv", "--until", "inf"}, "\"inf\""},
      {"--until NaN", {"1 click adv", "--until", "nan"}, "\"nan\""},
      {"--until in hex", {"1 click adv", "--until", "0x10"}, "\"0x10\""},
      {"--until negative", {"1 click adv", "--until", "-1"}, "\"-1\""},
      {"--until huge on the real clock", {"1 end", "--real-clock", "--until", "1e300"}, "1e300"},
      {"--until without a value", {"1 end", "--until"}, "--until needs a value"},
      {"--screen-name without a value", {"1 end", "--screen-name"}, "--screen-name needs a value"},
      {"unknown option", {"1 end", "--loud"}, "--loud"},
      {"a step of a megabyte", {huge_step}, "step 1 \"0 jump xxx"},
      {"raw bytes in a caption", {"1 click \xFF\xC2\x85\x1B[2J"}, "\"\\xFF\\u0085\\x1B[2J\""},
  };
  for (const Case& c : cases) {
    const Result r = Rehearse(c.args);
    EXPECT_EQ(r.status, 2) << c.name;
    EXPECT_EQ(r.out, "") << c.name;  // nothing runs
    EXPECT_NE(r.err.find(c.names), std::string::npos) << c.name << ": " << r.err.substr(0, 200);
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << c.name << ": one line";
    EXPECT_LT(r.err.size(), 300u) << c.name << ": a short line";
  }
}

TEST(Rehearsal, TakesTimesUpToTheLatest) {
  // The click comes half a second before the end, so its line is printed but its handler is cut
  // short in its pause of one second. The end step and the --until time fall on the same instant,
  // and still just one end line may appear. The half second also shows that tenths survive at the
  // top of the range.
  const Result r = Rehearse({"999999999.5 click adv; 1000000000 end", "--until", "1000000000"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, Lines({"999999999.5 chat " + kBullet + " t<b>o</b>viks <b>i</b>dle",
                          "1000000000.0 end"}));
}

// The box takes any text; what the client's code page cannot hold reaches the client as "?", and
// the rehearsal says so, once.
TEST(Rehearsal, TextOutsideTheCodePageIsToldOnce) {
  const struct {
    const char* name;
    std::string script;
    std::string err;
    std::string reason;  // what the client got
  } cases[] = {
      {"within the code page", "0 type Zo\u00EB \u20AC; 0.5 click idle on; 3 end", "",
       "Zo\u00EB \u20AC"},
      {"outside it, in two steps",
       "0 type \u6F22\u5B57 ok; 0.2 type \u0101 and \U0001F600; 0.5 click idle on; 3 end",
       "idle: the client's code page (1252) cannot hold 4 characters of the text typed: the "
       "client gets \"?\" for each\n",
       "? and ?"},
      {"one", "0 type \u0101; 0.5 click idle on; 3 end",
       "idle: the client's code page (1252) cannot hold 1 character of the text typed: the "
       "client gets \"?\" for each\n",
       "?"},
  };
  for (const auto& c : cases) {
    const Result r = Rehearse({c.script});
    EXPECT_EQ(r.status, 0) << c.name;
    EXPECT_EQ(r.err, c.err) << c.name;
    EXPECT_NE(r.out.find("2.0 chat " + kBullet + " Reason:</font></font> " + c.reason + "\n"),
              std::string::npos)
        << c.name << ": " << r.out;
  }
}

Result RehearseFile(const std::vector<std::string>& args, std::istream& in) {
  std::ostringstream out, err;
  const int status = RehearseFileCommand(args, in, out, err);
  return {status, out.str(), err.str()};
}

Result RehearseFile(const std::vector<std::string>& args, const std::string& input = "") {
  std::istringstream in(input);
  return RehearseFile(args, in);
}

// A file's steps are the one argument's, a line each or separated by ";", from a file or from
// standard input.
TEST(RehearsalFile, RunsTheStepsOfAFileOrOfStandardInput) {
  const std::string script = "0 type lunch; 0.5 click idle on; 70.5 click idle off; 100 end";
  const Result expected = Rehearse({script, "--screen-name", "Ann"});
  ASSERT_EQ(expected.status, 0) << expected.err;
  const std::string file_text =
      "0 type lunch\n\n  0.5 click idle on  \r\n70.5 click idle off; 100 end\n";
  posix::testing::TempFolder folder;
  const std::string file = folder.Make("steps.txt", file_text);
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string input;
  };
  const Case cases[] = {
      {"a file, options after it", {file, "--screen-name", "Ann"}, ""},
      {"a file, options before it", {"--screen-name", "Ann", file}, ""},
      {"standard input", {"-", "--screen-name", "Ann"}, file_text},
      {"the one-line script as a file", {"-", "--screen-name", "Ann"}, script},
  };
  for (const Case& c : cases) {
    const Result r = RehearseFile(c.args, c.input);
    EXPECT_EQ(r.status, 0) << c.name << ": " << r.err;
    EXPECT_EQ(r.err, "") << c.name;
    EXPECT_EQ(r.out, expected.out) << c.name;
  }
}

// A stream that never ends, as /dev/zero.
class EndlessInput : public std::streambuf {
 protected:
  int_type underflow() override {
    setg(block_, block_, block_ + sizeof block_);
    return traits_type::to_int_type(block_[0]);
  }

 private:
  char block_[4096] = {};
};

// A stream whose reading fails, as a folder given as standard input.
class FailingInput : public std::streambuf {
 protected:
  int_type underflow() override { throw std::ios_base::failure("no"); }
};

TEST(RehearsalFile, AFileThatCannotBeReadSaysWhyAndRunsNothing) {
  posix::testing::TempFolder folder;
  const std::string closed = folder.Make("closed.txt", "1 click adv; 3 end");
  ASSERT_EQ(chmod(closed.c_str(), 0), 0);
  struct Case {
    const char* name;
    std::string path;
    std::string says;
  };
  const Case cases[] = {
      {"no such file", folder / "none.txt", std::strerror(ENOENT)},
      {"a folder", folder.path(), std::strerror(EISDIR)},
  };
  for (const Case& c : cases) {
    const Result r = RehearseFile({c.path});
    EXPECT_EQ(r.status, 1) << c.name;
    EXPECT_EQ(r.out, "") << c.name;
    EXPECT_NE(r.err.find(c.path), std::string::npos) << c.name << ": " << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.name << ": " << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << c.name << ": one line";
  }
  // A file its user may not read (root reads any, so the child runs as another user).
  EXPECT_TRUE(posix::testing::RunAsUnprivilegedUser([&] {
    const Result r = RehearseFile({closed});
    return r.status == 1 && r.out.empty() && r.err.find(std::strerror(EACCES)) != std::string::npos;
  }));

  FailingInput failing;
  std::istream failing_in(&failing);
  const Result failed = RehearseFile({"-"}, failing_in);
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(failed.out, "");
  EXPECT_NE(failed.err.find("cannot read the script from standard input"), std::string::npos)
      << failed.err;
}

TEST(RehearsalFile, AScriptThatCannotBeTakenNamesItsLine) {
  EndlessInput endless;
  std::istream endless_in(&endless);
  const Result too_long = RehearseFile({"-"}, endless_in);
  EXPECT_EQ(too_long.status, 2);
  EXPECT_EQ(too_long.out, "");
  EXPECT_NE(too_long.err.find("longer than 64 MiB"), std::string::npos) << too_long.err;

  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    const char* says;
  };
  const Case cases[] = {
      {"a bad step on line 3",
       {"-"},
       "0 type x\r\n\r\n1 jump\n2 end\n",
       "idle: standard input, line 3: step 2 \"1 jump\": unknown action"},
      {"a bad step after a ';' on line 2",
       {"-"},
       "0 type x\n1 end; 0 end",
       "line 2: step 3 \"0 end\": its time comes before"},
      {"no file", {}, "", "needs a file of steps"},
      {"two files", {"a.txt", "b.txt"}, "", "--rehearse-file does not know \"b.txt\""},
      {"an option it does not know", {"-", "--loud"}, "1 end", "does not know \"--loud\""},
  };
  for (const Case& c : cases) {
    const Result r = RehearseFile(c.args, c.input);
    EXPECT_EQ(r.status, 2) << c.name;
    EXPECT_EQ(r.out, "") << c.name;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.name << ": " << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << c.name << ": one line";
  }
}

// Every step at one time whose handler waits nests inside the one before it: twelve thousand
// of them waiting at once (more than the process's own stack held, under the sanitizers), all
// saying their first line before any says its second.
TEST(Rehearsal, ManyStepsAtOneTimeAllRunAndWaitTogether) {
  constexpr int kSteps = 12000;
  std::string script;
  for (int i = 0; i < kSteps; ++i) script += "1 click adv\n";
  script += "9 end\n";
  std::string expected;
  for (int i = 0; i < kSteps; ++i)
    expected += "1.0 chat " + kBullet + " t<b>o</b>viks <b>i</b>dle\n";
  for (int i = 0; i < kSteps; ++i) {
    expected += "2.0 chat " + kBullet + " <b></b>b<b>y:</b> <b>t</b>oviK\n";
  }
  expected += "9.0 end\n";
  const Result r = RehearseFile({"-"}, script);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.out == expected)
      << "the lines differ from the expected, first at "
      << std::mismatch(r.out.begin(), r.out.end(), expected.begin(), expected.end()).first -
             r.out.begin();
}

TEST(Rehearsal, AFailedWriteIsReported) {
  std::ostringstream out, err;
  // The stream is bad before the run, so each write to it does nothing. The rehearsal still plays
  // to its end, and the failure comes out in the final flush as status 1, not the 2 of unreadable
  // arguments.
  out.setstate(std::ios::badbit);
  EXPECT_EQ(RehearseCommand({"1 click adv; 3 end"}, out, err), 1);
  EXPECT_NE(err.str().find("cannot write"), std::string::npos) << err.str();
  EXPECT_EQ(err.str().find('\n'), err.str().size() - 1) << "one line";
}

}  // namespace
}  // namespace idle
