#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/api.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/event_pump.h"
#include "platform/trace.h"

namespace idle {
namespace {

TEST(CodePage, RoundTripsEveryDefinedByte) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8(all)), all);
}

TEST(CodePage, ConvertsTheDecorationCharacters) {
  struct Case {
    const char* utf8;
    unsigned char byte;
  };
  const Case cases[] = {{"\u00A6", 0xA6}, {"\u201C", 0x93}, {"\u201A", 0x82}, {"\u02DC", 0x98},
                        {"\u2039", 0x8B}, {"\u02C6", 0x88}, {"\u00EE", 0xEE}, {"\u20AC", 0x80}};
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8ToAnsi(c.utf8), std::string(1, static_cast<char>(c.byte))) << c.utf8;
    EXPECT_EQ(AnsiToUtf8(std::string(1, static_cast<char>(c.byte))), c.utf8);
  }
}

TEST(CodePage, WhatItCannotHoldBecomesAQuestionMark) {
  EXPECT_EQ(Utf8ToAnsi("a\u4E2Db\U0001F600c"), "a?b?c");
  EXPECT_EQ(Utf8ToAnsi("x\xC3(y\xE2\x82"), "x?(y??");  // broken sequences, one "?" a byte
  EXPECT_EQ(Utf8ToAnsi("\xC0\xAF"), "??");             // an overlong form is not a character
}

class PumpTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetEventPump(); }
  void TearDown() override { ResetEventPump(); }
  VirtualClock clock_;
  ScopedClock scoped_{&clock_};
};

TEST_F(PumpTest, TimersRunInOrderOfTheirInstantsOnlyOnceDue) {
  std::vector<int> ran;
  StartTimer(2.0, [&] { ran.push_back(2); });
  StartTimer(1.0, [&] { ran.push_back(1); });
  DoEvents();
  EXPECT_TRUE(ran.empty());
  clock_.Advance(5);
  DoEvents();
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  DoEvents();
  EXPECT_EQ(ran.size(), 2u);
}

TEST_F(PumpTest, WaitUntilMovesTheVirtualClockToTheNextTimerOrTheDeadline) {
  StartTimer(3.5, [] {});
  WaitUntil(10);
  EXPECT_DOUBLE_EQ(clock_.Now(), 3.5);
  WaitUntil(10);  // the timer is due and has not run: nothing passes
  EXPECT_DOUBLE_EQ(clock_.Now(), 3.5);
  DoEvents();
  WaitUntil(10);
  EXPECT_DOUBLE_EQ(clock_.Now(), 10);
}

TEST_F(PumpTest, AHandlerThatStartsInsideDoEventsEndsBeforeTheCallerGoesOn) {
  std::vector<std::string> log;
  StartTimer(1, [&] {
    log.push_back("outer begins");
    StartTimer(2, [&] { log.push_back("inner"); });
    clock_.Advance(5);
    DoEvents();  // nested
    log.push_back("outer ends");
  });
  clock_.Advance(1);
  DoEvents();
  EXPECT_EQ(log, (std::vector<std::string>{"outer begins", "inner", "outer ends"}));
}

TEST_F(PumpTest, RepeatingTimerAndStop) {
  int count = 0;
  TimerId id = StartTimer(
      1, [&] { ++count; }, 1);
  for (int i = 0; i < 5; ++i) {
    WaitUntil(100);
    DoEvents();
  }
  EXPECT_EQ(count, 5);
  EXPECT_DOUBLE_EQ(clock_.Now(), 5);
  StopTimer(id);
  WaitUntil(100);
  DoEvents();
  EXPECT_EQ(count, 5);
}

TEST_F(PumpTest, ATimerStoppedByAnEarlierOneDoesNotRun) {
  bool second_ran = false;
  TimerId second = 0;
  StartTimer(1, [&] { StopTimer(second); });
  second = StartTimer(1, [&] { second_ran = true; });
  clock_.Advance(1);
  DoEvents();
  EXPECT_FALSE(second_ran);
}

TEST(Trace, RecordsCallsWithoutABackend) {
  VirtualClock clock(12.5);
  ScopedClock scoped(&clock);
  TraceCapture capture;
  EXPECT_EQ(FindWindowA("AOL Frame25", nullptr), 0u);
  EXPECT_EQ(SendMessageA(0, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("hi \"you\"")), 0);
  ASSERT_EQ(capture.records().size(), 2u);
  EXPECT_EQ(capture.records()[0].function, "FindWindowA");
  EXPECT_EQ(capture.records()[0].arguments, "\"AOL Frame25\", NULL");
  EXPECT_EQ(capture.records()[0].result, "0");
  EXPECT_DOUBLE_EQ(capture.records()[0].time, 12.5);
  EXPECT_EQ(capture.records()[1].arguments, "0, WM_SETTEXT, 0, \"hi \\\"you\\\"\"");
}

TEST(Trace, IdleTraceTakesTheCommonSpellingsAndNothingElse) {
  struct Case {
    const char* value;
    std::optional<bool> expected;
  };
  const Case cases[] = {
      {nullptr, false},      {"", false},
      {"1", true},           {"true", true},
      {"YES", true},         {"On", true},
      {"0", false},          {"False", false},
      {"no", false},         {"OFF", false},
      {"2", std::nullopt},   {"y", std::nullopt},
      {" 1", std::nullopt},  {"enabled", std::nullopt},
      {"1\n", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseTraceSetting(c.value), c.expected) << (c.value ? c.value : "(unset)");
  }
}

TEST(Clock, VirtualClockReachesTheInstantItWasSentTo) {
  // Sums of tenths are not exact in binary: a wait until 1.9 that stopped just short of it
  // would wait for ever.
  VirtualClock clock;
  double target = 0;
  for (int i = 0; i < 1000; ++i) {
    target += i % 2 ? 0.3 : 0.5;
    clock.SleepUntil(target);
    ASSERT_GE(clock.Now(), target) << i;
  }
}

TEST(Clock, VirtualClockNeverGoesBack) {
  VirtualClock clock(5);
  clock.SleepUntil(3);
  EXPECT_DOUBLE_EQ(clock.Now(), 5);
  clock.Advance(0.1);
  clock.Advance(0.2);
  EXPECT_DOUBLE_EQ(clock.Now(), 5.3);
}

TEST(Clock, VirtualClockHoldsFarInstantsAtItsLastOne) {
  // Nanoseconds past 2^63 wrapped round to the most negative count, and the catch-up loop after
  // the rounding then counted up from there for ever.
  constexpr double kInf = std::numeric_limits<double>::infinity();
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kLatest = VirtualClock::kLatest;
  struct Case {
    const char* name;
    double start;
    double instant;
    double expected;
  };
  const Case cases[] = {
      {"past the range", 0, 1e10, kLatest},
      {"just past the last instant", 0, 9300000000, kLatest},
      {"infinity", 0, kInf, kLatest},
      {"just short of the last instant", 0, kLatest - 1, kLatest - 1},
      {"started past the range", 1e300, 0, kLatest},
      {"started before the range", -kInf, -1e300, -kLatest},
      {"started at NaN", kNaN, 0, 0},
      {"sent to NaN", 5, kNaN, 5},
      {"at the last instant, sent further", kLatest, kInf, kLatest},
  };
  for (const Case& c : cases) {
    VirtualClock clock(c.start);
    clock.SleepUntil(c.instant);
    EXPECT_GE(clock.Now(), c.expected) << c.name;
    EXPECT_LE(clock.Now(), c.expected + 1e-5) << c.name;
  }
  VirtualClock clock(kLatest);
  clock.Advance(kInf);
  EXPECT_EQ(clock.Now(), kLatest);
}

TEST(Clock, RealClockHoldsFarInstantsToTheMonotonicClocksRange) {
  using Steady = std::chrono::steady_clock;
  const RealClock clock;
  EXPECT_EQ(clock.ToSteady(1e300), Steady::time_point::max());
  EXPECT_EQ(clock.ToSteady(std::numeric_limits<double>::infinity()), Steady::time_point::max());
  EXPECT_EQ(clock.ToSteady(1e9), clock.ToSteady(0) + std::chrono::seconds(1000000000));
  EXPECT_EQ(clock.ToSteady(-1e300), Steady::time_point::min());
  EXPECT_EQ(clock.ToSteady(std::numeric_limits<double>::quiet_NaN()), clock.ToSteady(0));
  EXPECT_EQ(clock.ToSteady(1.5) - clock.ToSteady(0), std::chrono::milliseconds(1500));
}

}  // namespace
}  // namespace idle
