#include <gtest/gtest.h>

#include <map>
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

// A backend with one window (handle 1) whose caption, control text and list item 0 are `ansi`,
// in the code page as a real one keeps them. It counts the calls that reach it by name.
class TextBackend : public Desktop {
 public:
  explicit TextBackend(std::string ansi) : ansi_(std::move(ansi)) {}
  std::map<std::string, int> calls;
  std::string last_set;  // what WM_SETTEXT brought

  Hwnd FindWindowA(const char*, const char*) override { return 0; }
  Hwnd FindWindowExA(Hwnd, Hwnd, const char*, const char*) override { return 0; }
  LRESULT SendMessageA(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam) override {
    ++calls[msg == WM_GETTEXTLENGTH ? "WM_GETTEXTLENGTH"
            : msg == WM_GETTEXT     ? "WM_GETTEXT"
            : msg == LB_GETTEXTLEN  ? "LB_GETTEXTLEN"
            : msg == LB_GETTEXT     ? "LB_GETTEXT"
                                    : "other"];
    if (hwnd != 1) return 0;
    char* buffer = reinterpret_cast<char*>(lparam);
    switch (msg) {
      case WM_SETTEXT:
        last_set = buffer;
        return 1;
      case WM_GETTEXTLENGTH:
      case LB_GETTEXTLEN:
        return static_cast<LRESULT>(ansi_.size());
      case WM_GETTEXT:
        return Copy(buffer, static_cast<int>(wparam));
      case LB_GETTEXT:
        return Copy(buffer, static_cast<int>(ansi_.size() + 1));
      default:
        return 0;
    }
  }
  BOOL PostMessageA(Hwnd, UINT, WPARAM, LPARAM) override { return 0; }
  int GetWindowTextA(Hwnd hwnd, char* buffer, int max_count) override {
    ++calls["GetWindowTextA"];
    return hwnd == 1 ? Copy(buffer, max_count) : 0;
  }
  int GetWindowTextLengthA(Hwnd hwnd) override {
    ++calls["GetWindowTextLengthA"];
    return hwnd == 1 ? static_cast<int>(ansi_.size()) : 0;
  }
  DWORD GetWindowThreadProcessId(Hwnd, DWORD*) override { return 0; }
  BOOL IsWindow(Hwnd hwnd) override { return hwnd == 1; }
  BOOL IsWindowVisible(Hwnd) override { return 0; }
  BOOL ShowWindow(Hwnd, int) override { return 0; }
  BOOL SetWindowPos(Hwnd, Hwnd, int, int, int, int, UINT) override { return 0; }
  BOOL ReleaseCapture() override { return 0; }
  BOOL GetCursorPos(POINT*) override { return 0; }
  BOOL SetCursorPos(int, int) override { return 0; }
  int GetSystemMetrics(int) override { return 0; }
  HMENU GetMenu(Hwnd) override { return 0; }
  HMENU GetSubMenu(HMENU, int) override { return 0; }
  int GetMenuItemCount(HMENU) override { return 0; }
  UINT GetMenuItemID(HMENU, int) override { return 0; }
  int GetMenuStringA(HMENU, UINT, char*, int, UINT) override { return 0; }
  HANDLE OpenProcess(DWORD, BOOL, DWORD) override { return 0; }
  BOOL ReadProcessMemory(HANDLE, std::uintptr_t, void*, std::size_t, std::size_t*) override {
    return 0;
  }
  BOOL CloseHandle(HANDLE) override { return 0; }

 private:
  // As Windows copies: at most size - 1 bytes and a NUL.
  int Copy(char* buffer, int size) const {
    if (buffer == nullptr || size <= 0) return 0;
    const int n = std::min<int>(static_cast<int>(ansi_.size()), size - 1);
    ansi_.copy(buffer, static_cast<std::size_t>(n));
    buffer[n] = '\0';
    return n;
  }
  std::string ansi_;
};

// How the library reads a text: a length call, a buffer of that length plus one, a copy call.
struct ReadCalls {
  const char* length;
  const char* copy;
  std::string (*read)();
};
std::string ReadControlText() {
  const LRESULT n = SendMessageA(1, WM_GETTEXTLENGTH, 0, 0);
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
  const Case cases[] = {
      {"empty", "", ""},
      {"plain", "Guest", "Guest"},
      {"accents", "caf\xE9 na\xEFve", "caf\u00E9 na\u00EFve"},
      {"three bytes a byte", "\x80\x80\x80", "\u20AC\u20AC\u20AC"},
      {"long", std::string(5000, 'x') + "\x93", std::string(5000, 'x') + "\u201C"}};
  for (const ReadCalls& reader : readers) {
    for (const Case& c : cases) {
      TextBackend backend(c.ansi);
      ScopedDesktop installed(&backend);
      EXPECT_EQ(reader.read(), c.utf8) << reader.copy << ", " << c.name;
      EXPECT_EQ(backend.calls, (std::map<std::string, int>{{reader.length, 1}, {reader.copy, 1}}))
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
  for (const Case& c : {Case{1, ""}, Case{3, "\u00E9"}, Case{4, "\u00E9"}, Case{6, "\u00E9\u00E9"},
                        Case{7, "\u00E9\u00E9\u00E9"}}) {
    char buffer[16];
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
  unsigned Number() const override { return 65001; }
  std::string FromUtf8(std::string_view utf8) const override { return std::string(utf8); }
  std::string ToUtf8(std::string_view ansi) const override { return std::string(ansi); }
};

TEST(CallLayer, ConvertsWithTheInstalledCodePage) {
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
