#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/api.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/desktop.h"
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

TEST(CodePage, Utf16BecomesWhatTheAFunctionsGive) {
  EXPECT_EQ(Utf16ToAnsi(u"Caf\u00E9 \u20AC\u0178"), "Caf\xE9 \x80\x9F");
  EXPECT_EQ(Utf16ToAnsi(u"\u65E5\U0001F600."), "??.");  // a surrogate pair is one character
  EXPECT_EQ(Utf16ToAnsi(std::u16string(u"a") + char16_t{0xD800} + u"b"), "a?b");
}

// A backend with one list box whose LB_GETTEXT writes `reply` (every byte of it, whatever the
// buffer) and answers `count`; LB_GETTEXTLEN answers `length`. Nothing else is there.
class ListReplyBackend final : public Desktop {
 public:
  ListReplyBackend(LRESULT length, LRESULT count, std::string reply)
      : length_(length), count_(count), reply_(std::move(reply)) {}
  static constexpr Hwnd kList = 0x42;

  LRESULT SendMessageA(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam) override {
    if (hwnd != kList) return 0;
    if (msg == LB_GETTEXTLEN) return length_;
    if (msg != LB_GETTEXT) return 0;
    std::memcpy(reinterpret_cast<char*>(lparam), reply_.data(), reply_.size());
    return count_;
  }
  Hwnd FindWindowA(const char*, const char*) override { return 0; }
  Hwnd FindWindowExA(Hwnd, Hwnd, const char*, const char*) override { return 0; }
  BOOL PostMessageA(Hwnd, UINT, WPARAM, LPARAM) override { return 0; }
  int GetWindowTextA(Hwnd, char*, int) override { return 0; }
  int GetWindowTextLengthA(Hwnd) override { return 0; }
  DWORD GetWindowThreadProcessId(Hwnd, DWORD*) override { return 0; }
  BOOL IsWindow(Hwnd hwnd) override { return hwnd == kList; }
  BOOL IsWindowVisible(Hwnd) override { return 0; }
  BOOL ShowWindow(Hwnd, int) override { return 0; }
  BOOL SetWindowPos(Hwnd, Hwnd, int, int, int, int, UINT) override { return 0; }
  BOOL ReleaseCapture() override { return 0; }
  BOOL GetCursorPos(POINT*) override { return 0; }
  BOOL SetCursorPos(int, int) override { return 0; }
  int GetSystemMetrics(int) override { return 0; }
  HMENU GetMenu(Hwnd) override { return 0; }
  HMENU GetSubMenu(HMENU, int) override { return 0; }
  int GetMenuItemCount(HMENU) override { return -1; }
  UINT GetMenuItemID(HMENU, int) override { return 0xFFFFFFFFu; }
  int GetMenuStringA(HMENU, UINT, char*, int, UINT) override { return 0; }
  HANDLE OpenProcess(DWORD, BOOL, DWORD) override { return 0; }
  BOOL ReadProcessMemory(HANDLE, std::uintptr_t, void*, std::size_t, std::size_t*) override {
    return 0;
  }
  BOOL CloseHandle(HANDLE) override { return 0; }

 private:
  LRESULT length_;
  LRESULT count_;
  std::string reply_;
};

// The bytes of UTF-16 text as Wine writes them, little-endian, with the two-byte NUL.
std::string Utf16Reply(std::u16string_view text) {
  std::string bytes;
  for (char16_t unit : text) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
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
    ASSERT_GE(length, 0) << c.name;
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1, '#');
    const LRESULT copied =
        SendMessageA(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(buffer.data()));
    EXPECT_EQ(std::string(buffer.data(), std::strlen(buffer.data())), c.utf8) << c.name;
    EXPECT_EQ(copied, static_cast<LRESULT>(std::strlen(c.utf8))) << c.name;
    EXPECT_EQ(length, copied) << c.name;
  }
}

TEST(CallLayer, ListItemErrorsPassThrough) {
  ListReplyBackend backend(LB_ERR, LB_ERR, "");
  ScopedDesktop installed(&backend);
  char buffer[4] = "#";
  EXPECT_EQ(SendMessageA(ListReplyBackend::kList, LB_GETTEXTLEN, 3, 0), LB_ERR);
  EXPECT_EQ(SendMessageA(ListReplyBackend::kList, LB_GETTEXT, 3, reinterpret_cast<LPARAM>(buffer)),
            LB_ERR);
  EXPECT_EQ(buffer[0], '#');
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
