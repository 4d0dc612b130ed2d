#include "idle/platform/win32/codepage_win32.h"

#include <gtest/gtest.h>

#include <string>
// clang-format off: <windows.h> last, since it defines many of our names as macros
#include <windows.h>
// clang-format on

namespace idle {
namespace {

TEST(Win32CodePageTest, IsTheSystemsAnsiCodePage) {
  EXPECT_EQ(Win32CodePage().Number(), ::GetACP());
}

TEST(Win32CodePageTest, AgreesWithTheBuiltInCodePage1252) {
  const Win32CodePage system(1252);
  const CodePage1252 built_in;
  for (int b = 1; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    EXPECT_EQ(system.ToUtf8(byte), built_in.ToUtf8(byte)) << b;
    EXPECT_EQ(system.FromUtf8(built_in.ToUtf8(byte)), byte) << b;
  }
  // (Beyond the first 65536 characters the system writes a "?" for each half of a UTF-16 pair.)
  for (const char* utf8 : {"a\u4E2Db", "\u0101", "x\xC3(y"}) {
    EXPECT_EQ(system.FromUtf8(utf8), built_in.FromUtf8(utf8)) << utf8;
  }
}

TEST(Win32CodePageTest, ConvertsOtherCodePagesOfTheSystem) {
  struct Case {
    unsigned code_page;
    std::string ansi;
    std::string utf8;
  };
  const Case cases[] = {
      {1251, "\xCF\xF0\xE8\xE2\xE5\xF2", "\u041F\u0440\u0438\u0432\u0435\u0442"},
      {1253, "\xE1\xE2\xE3", "\u03B1\u03B2\u03B3"},
      {932, "\x93\xFA\x96\x7B", "\u65E5\u672C"},  // two characters of two bytes
      {932, "\xB1", "\uFF71"},                    // one byte that takes three in UTF-8
  };
  for (const Case& c : cases) {
    const Win32CodePage code_page(c.code_page);
    EXPECT_EQ(code_page.ToUtf8(c.ansi), c.utf8) << c.code_page;
    EXPECT_EQ(code_page.FromUtf8(c.utf8), c.ansi) << c.code_page;
    EXPECT_LE(c.utf8.size(), c.ansi.size() * kMaxUtf8BytesPerAnsiByte) << c.code_page;
  }
  EXPECT_EQ(Win32CodePage(1251).FromUtf8("\u00E9"), "?") << "not held, and no best fit";
}

}  // namespace
}  // namespace idle
