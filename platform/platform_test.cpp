#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "idle/platform/api.h"
#include "idle/platform/ascii.h"
#include "idle/platform/clock.h"
#include "idle/platform/codepage.h"
#include "idle/platform/desktop.h"
#include "idle/platform/empty_desktop.h"
#include "idle/platform/trace.h"

namespace idle {
namespace {

TEST(CodePage, RoundTripsEveryDefinedByte) {
  std::string all;
  // Only 0 is left out. The range includes 0x81, 0x8D, 0x8F, 0x90 and 0x9D, to which code page
  // 1252 assigns no character; they too must come back unchanged.
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8(all)), all);
}

TEST(CodePage, ConvertsTheDecorationCharacters) {
  struct Case {
    const char* utf8;
    unsigned char byte;
  };
  // 0xA6 and 0xEE equal their Unicode code points. The other bytes lie between 0x80 and 0x9F,
  // where code page 1252 departs from Latin-1, so copying the low byte of the code point would
  // fail for them.
  const Case cases[] = {{"\u00A6", 0xA6}, {"\u201C", 0x93}, {"\u201A", 0x82}, {"\u02DC", 0x98},
                        {"\u2039", 0x8B}, {"\u02C6", 0x88}, {"\u00EE", 0xEE}, {"\u20AC", 0x80}};
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8ToAnsi(c.utf8), std::string(1, static_cast<char>(c.byte))) << c.utf8;
    EXPECT_EQ(AnsiToUtf8(std::string(1, static_cast<char>(c.byte))), c.utf8);
  }
}

TEST(CodePage, WhatItCannotHoldBecomesAQuestionMark) {
  // One "?" stands for one character, whatever its length in UTF-8: three bytes for the first,
  // four for the second.
  EXPECT_EQ(Utf8ToAnsi("a\u4E2Db\U0001F600c"), "a?b?c");
  // 0xC3 announces a second byte, but "(" cannot be one, so only 0xC3 is replaced and "(" is kept
  // as a character of its own.
  EXPECT_EQ(Utf8ToAnsi("x\xC3(y\xE2\x82"), "x?(y??");  // broken sequences, one "?" a byte
  EXPECT_EQ(Utf8ToAnsi("\xC0\xAF"), "??");             // an overlong form is not a character
}

// A backend with one window (handle 1) whose caption, control text and list item 0 are `ansi`,
// in the code page as a real one keeps them. It counts the calls that reach it by name.
class TextBackend : public EmptyDesktop {
 public:
  explicit TextBackend(std::string ansi) : ansi_(std::move(ansi)) {}
  // Counts by call or message name. Tests compare the whole map, so an extra call of any counted
  // kind fails them as surely as a missing one.
  std::map<std::string, int> calls;
  std::string last_set;  // what WM_SETTEXT brought

  LRESULT SendMessageA(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam) override {
    // Counted before the handle is checked, so messages to windows that do not exist show up too.
    // WM_SETTEXT falls under "other".
    ++calls[msg == WM_GETTEXTLENGTH ? "WM_GETTEXTLENGTH"
            : msg == WM_GETTEXT     ? "WM_GETTEXT"
            : msg == LB_GETTEXTLEN  ? "LB_GETTEXTLEN"
            : msg == LB_GETTEXT     ? "LB_GETTEXT"
                                    : "other"];
    if (hwnd != 1) return 0;
    // Only the cases whose lparam carries a pointer use this; for the length messages it is merely
    // a cast number.
    char* buffer = reinterpret_cast<char*>(lparam);
    switch (msg) {
      case WM_SETTEXT:
        last_set = buffer;
        return 1;
      case WM_GETTEXTLENGTH:
      case LB_GETTEXTLEN:
        return static_cast<LRESULT>(ansi_.size());
      case WM_GETTEXT:
        // For WM_GETTEXT, wparam is the size of the buffer with room for the NUL.
        return Copy(buffer, static_cast<int>(wparam));
      case LB_GETTEXT:
        // LB_GETTEXT carries no buffer size, so the whole text and its NUL are written. The buffer
        // must have been sized from LB_GETTEXTLEN beforehand.
        return Copy(buffer, static_cast<int>(ansi_.size() + 1));
      default:
        return 0;
    }
  }
  int GetWindowTextA(Hwnd hwnd, char* buffer, int max_count) override {
    ++calls["GetWindowTextA"];
    return hwnd == 1 ? Copy(buffer, max_count) : 0;
  }
  int GetWindowTextLengthA(Hwnd hwnd) override {
    ++calls["GetWindowTextLengthA"];
    return hwnd == 1 ? static_cast<int>(ansi_.size()) : 0;
  }
  BOOL IsWindow(Hwnd hwnd) override { return hwnd == 1; }

 private:
  // As Windows copies: at most size - 1 bytes and a NUL.
  int Copy(char* buffer, int size) const {
    if (buffer == nullptr || size <= 0) return 0;
    // With a text of 3 bytes and a size of 3, n is 2 and the NUL goes to index 2. A size of 1
    // writes the NUL alone.
    const int n = std::min<int>(static_cast<int>(ansi_.size()), size - 1);
    ansi_.copy(buffer, static_cast<std::size_t>(n));
    // std::string::copy adds no terminator, so it is set here.
    buffer[n] = '\0';
    return n;
  }
  std::string ansi_;
};

// How the library reads a text: a length call, a buffer of that length plus one, a copy call.
struct ReadCalls {
  // Both names must be spelled as TextBackend's keys, since the expected map is built from them.
  const char* length;
  const char* copy;
  std::string (*read)();
};
std::string ReadControlText() {
  const LRESULT n = SendMessageA(1, WM_GETTEXTLENGTH, 0, 0);
  // The length leaves out the NUL, so one more byte is needed. The length may also exceed the text
  // finally copied; the resize to the copy call's answer drops the NUL and any surplus.
  std::string buffer(static_cast<std::size_t>(n) + 1, '\0');
  buffer.resize(static_cast<std::size_t>(
      SendMessageA(1, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()))));
  return buffer;
}
std::string ReadCaption() {
  std::string buffer(static_cast<std::size_t>(GetWindowTextLengthA(1)) + 1, '\0');
  buffer.resize(
      static_cast<std::size_t>(GetWindowTextA(1, buffer.data(), static_cast<int>(buffer.size()))));
  return buffer;
}
std::string ReadListItem() {
  const LRESULT n = SendMessageA(1, LB_GETTEXTLEN, 0, 0);
  std::string buffer(static_cast<std::size_t>(n) + 1, '\0');
  // Here the wparam is the item's index, not a size, so nothing but the length asked for above
  // protects the buffer.
  buffer.resize(static_cast<std::size_t>(
      SendMessageA(1, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(buffer.data()))));
  return buffer;
}

TEST(CallLayer, ReadsATextInOneRoundTripPerStep) {
  const ReadCalls readers[] = {{"WM_GETTEXTLENGTH", "WM_GETTEXT", ReadControlText},
                               {"GetWindowTextLengthA", "GetWindowTextA", ReadCaption},
                               {"LB_GETTEXTLEN", "LB_GETTEXT", ReadListItem}};
  struct Case {
    const char* name;
    std::string ansi;
    std::string utf8;
  };
  // Three bytes 0x80 become nine bytes of UTF-8. The length answered must therefore leave room for
  // 9 although the backend says 3, and the counts below show that no further round trip may be
  // spent on finding out.
  const Case cases[] = {
      {"empty", "", ""},
      {"plain", "Guest", "Guest"},
      {"accents", "caf\xE9 na\xEFve", "caf\u00E9 na\u00EFve"},
      {"three bytes a byte", "\x80\x80\x80", "\u20AC\u20AC\u20AC"},
      {"long", std::string(5000, 'x') + "\x93", std::string(5000, 'x') + "\u201C"}};
  for (const ReadCalls& reader : readers) {
    for (const Case& c : cases) {
      // A new backend for each case starts with an empty count.
      TextBackend backend(c.ansi);
      ScopedDesktop installed(&backend);
      EXPECT_EQ(reader.read(), c.utf8) << reader.copy << ", " << c.name;
      // A list item's copy asks its length once more: the backend writes into a buffer of the
      // call layer's, sized for what Wine writes across processes (see the guard's tests).
      const int lengths = std::string(reader.copy) == "LB_GETTEXT" ? 2 : 1;
      EXPECT_EQ(backend.calls,
                (std::map<std::string, int>{{reader.length, lengths}, {reader.copy, 1}}))
          << reader.copy << ", " << c.name;
    }
  }
}

TEST(CallLayer, AShortBufferGetsWholeCharactersOnly) {
  TextBackend backend("\xE9\xE9\xE9");  // three characters of two bytes each in UTF-8
  ScopedDesktop installed(&backend);
  struct Case {
    int size;
    std::string text;
  };
  // The full text takes 6 bytes and a NUL. Size 4 leaves 3 bytes for text, which hold one
  // character and half of the next, so only one is given; size 6 leaves 5 and gives two.
  for (const Case& c : {Case{1, ""}, Case{3, "\u00E9"}, Case{4, "\u00E9"}, Case{6, "\u00E9\u00E9"},
                        Case{7, "\u00E9\u00E9\u00E9"}}) {
    char buffer[16];
    // Filled with something other than zero, so that a missing NUL spoils the text read back.
    std::fill(std::begin(buffer), std::end(buffer), '#');
    EXPECT_EQ(SendMessageA(1, WM_GETTEXT, c.size, reinterpret_cast<LPARAM>(buffer)),
              static_cast<LRESULT>(c.text.size()))
        << c.size;
    EXPECT_EQ(std::string(buffer), c.text) << c.size;
    std::fill(std::begin(buffer), std::end(buffer), '#');
    EXPECT_EQ(GetWindowTextA(1, buffer, c.size), static_cast<int>(c.text.size())) << c.size;
    EXPECT_EQ(std::string(buffer), c.text) << c.size;
  }
}

// The code page of a system whose ANSI code page is UTF-8.
class Utf8CodePage : public CodePage {
 public:
  // 65001 is the number Windows gives UTF-8 as a code page.
  unsigned Number() const override { return 65001; }
  std::string FromUtf8(std::string_view utf8) const override { return std::string(utf8); }
  std::string ToUtf8(std::string_view ansi) const override { return std::string(ansi); }
};

TEST(CallLayer, ConvertsWithTheInstalledCodePage) {
  // These three bytes are one euro sign in UTF-8 but three characters in code page 1252, so the
  // same stored text reads differently before and after the code page is installed.
  TextBackend backend("\xE2\x82\xAC");
  ScopedDesktop installed(&backend);
  SendMessageA(1, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("\u20AC\u4E2D"));
  EXPECT_EQ(backend.last_set, "\x80?") << "code page 1252 until another is installed";
  EXPECT_EQ(ReadControlText(), "\u00E2\u201A\u00AC");
  Utf8CodePage utf8;
  ScopedCodePage scoped(&utf8);
  EXPECT_EQ(ProgramCodePage().Number(), 65001u);
  SendMessageA(1, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("\u20AC\u4E2D"));
  EXPECT_EQ(backend.last_set, "\u20AC\u4E2D");
  EXPECT_EQ(ReadControlText(), "\u20AC");
}

TEST(CodePage, Utf16BecomesWhatTheAFunctionsGive) {
  EXPECT_EQ(Utf16ToAnsi(u"Caf\u00E9 \u20AC\u0178"), "Caf\xE9 \x80\x9F");
  EXPECT_EQ(Utf16ToAnsi(u"\u65E5\U0001F600."), "??.");  // a surrogate pair is one character
  EXPECT_EQ(Utf16ToAnsi(std::u16string(u"a") + char16_t{0xD800} + u"b"), "a?b");
}

// A backend with one list box whose LB_GETTEXT writes `reply` (every byte of it, whatever the
// buffer) and answers `count`; LB_GETTEXTLEN answers `length`. Nothing else is there.
class ListReplyBackend final : public EmptyDesktop {
 public:
  // The three values are independent, so a test can make the length, the count and the bytes
  // written contradict each other.
  ListReplyBackend(LRESULT length, LRESULT count, std::string reply)
      : length_(length), count_(count), reply_(std::move(reply)) {}
  static constexpr Hwnd kList = 0x42;

  LRESULT SendMessageA(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam) override {
    if (hwnd != kList) return 0;
    if (msg == LB_GETTEXTLEN) return length_;
    if (msg != LB_GETTEXT) return 0;
    // Copies without regard to the receiver's size. The buffer handed to the backend must hold the
    // longest reply, whatever LB_GETTEXTLEN said.
    std::memcpy(reinterpret_cast<char*>(lparam), reply_.data(), reply_.size());
    return count_;
  }
  BOOL IsWindow(Hwnd hwnd) override { return hwnd == kList; }

 private:
  LRESULT length_;
  LRESULT count_;
  std::string reply_;
};

// The bytes of UTF-16 text as Wine writes them, little-endian, with the two-byte NUL.
std::string Utf16Reply(std::u16string_view text) {
  std::string bytes;
  for (char16_t unit : text) {
    // The low byte comes first: U+20AC gives AC 20, then the closing 00 00.
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  // The NULs are made by count, since a literal "\0\0" would convert to an empty string.
  return bytes + std::string(2, '\0');
}

// The call layer reads a list item as the library does: LB_GETTEXTLEN, then LB_GETTEXT into a
// buffer of that length and one. Whatever the backend writes, neither the call layer's buffer
// nor the caller's is overrun (the sanitizer build sees to the first), and a reply in UTF-16,
// as Wine gives one across processes, is read as the text it is.
TEST(CallLayer, ListItemRepliesInTheCodePageOrInUtf16) {
  struct Case {
    const char* name;
    LRESULT length;  // LB_GETTEXTLEN
    LRESULT count;   // LB_GETTEXT
    std::string reply;
    const char* utf8;
  };
  // Counts given to std::string decide whether the literal's NUL is part of the reply: "Caf\xE9"
  // with 5 includes it, "xyzxyzxy" with 8 does not. In UTF-16 replies the count is in characters.
  // The hard case is U+65E5 U+672C " ok": its bytes begin E5 65 2C 67 20 00, so with a count of 5
  // the zero at index 5 sits just where the NUL of code page text would.
  const Case cases[] = {
      {"code page text", 4, 4, std::string("Caf\xE9", 5), "Caf\u00E9"},
      {"empty code page text", 0, 0, std::string(1, '\0'), ""},
      {"UTF-16 of ASCII", 20, 20, Utf16Reply(u"DejaVu Math TeX Gyre"), "DejaVu Math TeX Gyre"},
      {"UTF-16 with a letter of the code page", 12, 12, Utf16Reply(u"Caf\u00E9 au lait"),
       "Caf\u00E9 au lait"},
      {"UTF-16 of one character of Latin-1", 1, 1, Utf16Reply(u"\u00E9"), "\u00E9"},
      {"UTF-16 of one character beyond Latin-1", 1, 1, Utf16Reply(u"\u20AC"), "\u20AC"},
      {"UTF-16 without a zero byte in the text", 2, 2, Utf16Reply(u"\u65E5\u672C"), "??"},
      {"UTF-16 outside the code page", 4, 4, Utf16Reply(u"\u65E5\u672C.x"), "??.x"},
      {"UTF-16 with a zero byte where code page text would end", 5, 5,
       Utf16Reply(u"\u65E5\u672C ok"), "?? ok"},
      {"code page text of one byte above 0x7F", 1, 1, std::string("\x80", 2), "\u20AC"},
      {"empty UTF-16", 0, 0, Utf16Reply(u""), ""},
      {"a reply longer than the length is cut at it", 3, 9, std::string("abcdefghi", 10), "abc"},
      {"a reply without a NUL is cut at its count", 3, 3, std::string("xyzxyzxy", 8), "xyz"},
  };
  for (const Case& c : cases) {
    ListReplyBackend backend(c.length, c.count, c.reply);
    ScopedDesktop installed(&backend);
    const Hwnd list = ListReplyBackend::kList;
    const LRESULT length = SendMessageA(list, LB_GETTEXTLEN, 0, 0);
    // Stops the test here, because a negative length cannot size the buffer below.
    ASSERT_GE(length, 0) << c.name;
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1, '#');
    const LRESULT copied =
        SendMessageA(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(buffer.data()));
    EXPECT_EQ(std::string(buffer.data(), std::strlen(buffer.data())), c.utf8) << c.name;
    EXPECT_EQ(copied, static_cast<LRESULT>(std::strlen(c.utf8))) << c.name;
    EXPECT_GE(length, copied) << c.name << ": a length gives room for the UTF-8";
  }
}

TEST(CallLayer, ListItemErrorsPassThrough) {
  // LB_ERR is negative, so it must be handed on before it is used as a size or scaled to UTF-8.
  ListReplyBackend backend(LB_ERR, LB_ERR, "");
  ScopedDesktop installed(&backend);
  char buffer[4] = "#";
  EXPECT_EQ(SendMessageA(ListReplyBackend::kList, LB_GETTEXTLEN, 3, 0), LB_ERR);
  EXPECT_EQ(SendMessageA(ListReplyBackend::kList, LB_GETTEXT, 3, reinterpret_cast<LPARAM>(buffer)),
            LB_ERR);
  // The caller's buffer stays untouched on an error; not even a NUL is written.
  EXPECT_EQ(buffer[0], '#');
}

TEST(Ascii, EditDistanceCountsOneByteStepsLetterCaseAside) {
  struct Case {
    const char* a;
    const char* b;
    std::size_t distance;
  };
  const Case cases[] = {{"", "", 0},
                        {"", "abc", 3},
                        {"people", "People", 0},
                        {"peple", "people", 1},
                        {"imsOn", "ImsOff", 2},
                        {"kitten", "sitting", 3},
                        {"Caf\xE9", "caf\xC9", 1}};  // beyond ASCII, bytes compare as they are
  for (const Case& c : cases) {
    EXPECT_EQ(ascii::EditDistanceNoCase(c.a, c.b), c.distance) << c.a << " " << c.b;
    EXPECT_EQ(ascii::EditDistanceNoCase(c.b, c.a), c.distance) << c.b << " " << c.a;
  }
}

TEST(Trace, RecordsCallsWithoutABackend) {
  VirtualClock clock(12.5);
  ScopedClock scoped(&clock);
  TraceCapture capture;
  // With no desktop installed the call finds nothing and answers 0, but it is still recorded,
  // stamped with the installed clock's time.
  EXPECT_EQ(FindWindowA("AOL Frame25", nullptr), 0u);
  EXPECT_EQ(SendMessageA(0, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("hi \"you\"")), 0);
  ASSERT_EQ(capture.records().size(), 2u);
  EXPECT_EQ(capture.records()[0].function, "FindWindowA");
  EXPECT_EQ(capture.records()[0].arguments, "\"AOL Frame25\", NULL");
  EXPECT_EQ(capture.records()[0].result, "0");
  EXPECT_DOUBLE_EQ(capture.records()[0].time, 12.5);
  // The record shows a known message by name and escapes quotes inside a text, so the end of an
  // argument stays recognisable.
  EXPECT_EQ(capture.records()[1].arguments, "0, WM_SETTEXT, 0, \"hi \\\"you\\\"\"");
}

// Without a desktop the window calls find nothing and do nothing; the first of them says so on
// standard error, in one line that names what to install, and no later call of the process says
// it again. In a process of its own, since an earlier test of this program may have said it.
TEST(CallLayerDeathTest, WithoutADesktopTheFirstCallSaysSoOnce) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ASSERT_EQ(InstalledDesktop(), nullptr);
  EXPECT_EXIT(
      {
        const bool answered = FindWindowA("AOL Frame25", nullptr) != 0 ||
                              SendMessageA(1, WM_GETTEXTLENGTH, 0, 0) != 0 || IsWindow(1) != 0 ||
                              FindWindowExA(0, 0, "MDIClient", nullptr) != 0;
        std::exit(answered ? 1 : 0);
      },
      ::testing::ExitedWithCode(0),
      "^idle: no desktop is installed[^\n]*idle::SimulatedClient[^\n]*\n$");
}

TEST(Trace, IdleTraceTakesTheCommonSpellingsAndNothingElse) {
  struct Case {
    const char* value;
    // nullopt means the value was not understood, as distinct from a plain false. Unset and empty
    // both count as false.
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
    // A null char pointer must not be streamed, hence the substitute text.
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
    // The bound is exact, without a tolerance: falling short by one rounding step is the very
    // failure looked for.
    ASSERT_GE(clock.Now(), target) << i;
  }
}

TEST(Clock, VirtualClockNeverGoesBack) {
  VirtualClock clock(5);
  // An instant already past leaves the clock where it is.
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
  // 2^63 nanoseconds are about 9.22e9 seconds, so 1e10 and 9.3e9 both lie beyond the range. A NaN
  // start counts as 0, and a sleep until NaN moves nothing.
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
    // Near 9.2e9 neighbouring doubles are about 2e-6 apart, so a few steps of rounding upward are
    // allowed, but none downward.
    EXPECT_LE(clock.Now(), c.expected + 1e-5) << c.name;
  }
  VirtualClock clock(kLatest);
  clock.Advance(kInf);
  EXPECT_EQ(clock.Now(), kLatest);
}

TEST(Clock, RealClockHoldsFarInstantsToTheMonotonicClocksRange) {
  using Steady = std::chrono::steady_clock;
  const RealClock clock;
  // Instants that steady_clock cannot represent become its last or first time point instead of
  // overflowing in the conversion.
  EXPECT_EQ(clock.ToSteady(1e300), Steady::time_point::max());
  EXPECT_EQ(clock.ToSteady(std::numeric_limits<double>::infinity()), Steady::time_point::max());
  // Compared with ToSteady(0), because the steady time that the clock's zero falls on is not known
  // beforehand.
  EXPECT_EQ(clock.ToSteady(1e9), clock.ToSteady(0) + std::chrono::seconds(1000000000));
  EXPECT_EQ(clock.ToSteady(-1e300), Steady::time_point::min());
  EXPECT_EQ(clock.ToSteady(std::numeric_limits<double>::quiet_NaN()), clock.ToSteady(0));
  // 1.5 is exact in binary, so the fraction can be compared for equality.
  EXPECT_EQ(clock.ToSteady(1.5) - clock.ToSteady(0), std::chrono::milliseconds(1500));
}

}  // namespace
}  // namespace idle
