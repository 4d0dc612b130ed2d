#include <gtest/gtest.h>

#include <string>

#include "platform/api.h"
#include "platform/clock.h"
#include "platform/codepage.h"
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

TEST(CodePage, CountsTheLengthOfTheConversionWithoutMakingIt) {
  std::string all;
  for (int b = 0; b < 256; ++b) {
    const std::string one(1, static_cast<char>(b));
    EXPECT_EQ(Utf8LengthOfAnsi(one), AnsiToUtf8(one).size()) << b;
    all += one;
  }
  EXPECT_EQ(Utf8LengthOfAnsi(all + all), 2 * AnsiToUtf8(all).size());
  EXPECT_EQ(Utf8LengthOfAnsi(""), 0u);
}

TEST(CodePage, WhatItCannotHoldBecomesAQuestionMark) {
  EXPECT_EQ(Utf8ToAnsi("a\u4E2Db\U0001F600c"), "a?b?c");
  EXPECT_EQ(Utf8ToAnsi("x\xC3(y\xE2\x82"), "x?(y??");  // broken sequences, one "?" a byte
  EXPECT_EQ(Utf8ToAnsi("\xC0\xAF"), "??");             // an overlong form is not a character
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

}  // namespace
}  // namespace idle
