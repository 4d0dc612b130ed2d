/*
 * Checks the INI functions on a real file, comparing both the value read back and the exact bytes
 * on disk. Keys, sections and values are passed as UTF-8 while the file is in code page 1252, so
 * several tests use accented letters. The last test looks at the traced platform calls instead,
 * since the file alone cannot show in which case a key was looked up.
 */
#include "idle/util/settings.h"

#include <gtest/gtest.h>

#include <string>

#include "idle/platform/system.h"
#include "idle/platform/trace.h"
#include "idle/testing/real_system.h"

namespace idle {
namespace {

using posix::testing::ReadBytes;
using posix::testing::WriteBytes;

class SettingsTest : public ::testing::Test {
 protected:
  posix::testing::TempFolder folder_;
  // Built from folder_, so it must stay declared after it.
  std::string ini_ = folder_ / "settings.ini";
  RealSystem system_;
};

TEST_F(SettingsTest, KeysAreWrittenUpperAndFoundInAnyCase) {
  WriteIni("Options", "Name", "abc", ini_);
  EXPECT_EQ(ReadBytes(ini_), "[Options]\r\nNAME=abc\r\n");
  EXPECT_EQ(ReadIni("Options", "name", ini_), "abc");
  EXPECT_EQ(ReadIni("OPTIONS", "NaMe", ini_), "abc");

  WriteIni("options", "nAME", "def", ini_);
  EXPECT_EQ(ReadBytes(ini_), "[Options]\r\nNAME=def\r\n") << "replaced in place";

  // Only the key changes case: C3 A9 becomes C3 89, stored as C9, while the same letter in the
  // value stays E9.
  WriteIni("Options", "\xC3\xA9l\xC3\xA8ve", "caf\xC3\xA9", ini_);
  EXPECT_EQ(ReadBytes(ini_), "[Options]\r\nNAME=def\r\n\xC9L\xC8VE=caf\xE9\r\n");
  EXPECT_EQ(ReadIni("Options", "\xC3\x89L\xC3\x88VE", ini_), "caf\xC3\xA9");
}

TEST_F(SettingsTest, MissingPartsReadEmpty) {
  // Must come before the first write, which creates the file.
  EXPECT_EQ(ReadIni("Options", "Name", ini_), "") << "missing file";
  WriteIni("Options", "Name", "abc", ini_);
  EXPECT_EQ(ReadIni("Options", "Size", ini_), "") << "missing key";
  EXPECT_EQ(ReadIni("Window", "Name", ini_), "") << "missing section";
  EXPECT_EQ(ReadIni("Options", "Name", folder_ / "none/settings.ini"), "") << "missing folder";
}

TEST_F(SettingsTest, ReadGivesAtMost749Characters) {
  WriteIni("S", "K", std::string(800, 'v'), ini_);
  EXPECT_EQ(ReadIni("S", "K", ini_), std::string(749, 'v'));
  std::string e_acute_800;
  for (int i = 0; i < 800; ++i) e_acute_800 += "\xC3\xA9";
  WriteIni("S", "K", e_acute_800, ini_);
  // 749 letters of two bytes are 1498 bytes. A cut by bytes would stop earlier or split a letter.
  EXPECT_EQ(ReadIni("S", "K", ini_), e_acute_800.substr(0, 749 * 2)) << "characters, not bytes";
}

TEST_F(SettingsTest, AFileEditedByHandKeepsItsCommentsAndLayout) {
  // Mixes CR LF and LF line ends, and puts blanks around a key, to show that a write leaves the
  // lines it does not own as they are.
  const std::string kFile =
      "; written by hand\r\n"
      "[Options]\r\n"
      "  Name = old  ; not a comment, part of the value\r\n"
      "\r\n"
      "; window place\n"
      "[Window]\n"
      "Left=10\n";
  WriteBytes(ini_, kFile);
  EXPECT_EQ(ReadIni("options", "NAME", ini_), "old  ; not a comment, part of the value");
  WriteIni("Options", "name", "new", ini_);
  // A new key goes to the end of its section with CR LF, even where the lines around it end in LF.
  WriteIni("Window", "top", "5", ini_);
  EXPECT_EQ(ReadBytes(ini_),
            "; written by hand\r\n"
            "[Options]\r\n"
            "  Name = new\r\n"
            "\r\n"
            "; window place\n"
            "[Window]\n"
            "Left=10\n"
            "TOP=5\r\n");
}

TEST_F(SettingsTest, TheProfileFunctionsGetTheKeyInTheirCase) {
  // Created before the calls, so that it sees them.
  TraceCapture capture;
  WriteIni("Options", "Name", "abc", ini_);
  ReadIni("Options", "Name", ini_);
  auto writes = capture.Of("WritePrivateProfileStringA");
  auto reads = capture.Of("GetPrivateProfileStringA");
  ASSERT_EQ(writes.size(), 1u);
  ASSERT_EQ(reads.size(), 1u);
  EXPECT_EQ(writes[0].arguments, "\"Options\", \"NAME\", \"abc\", " + TraceText(ini_));
  // 2250 is the buffer size in bytes: 750 characters of up to three bytes each.
  EXPECT_EQ(reads[0].arguments, "\"Options\", \"name\", \"\", 2250, " + TraceText(ini_));
}

}  // namespace
}  // namespace idle
