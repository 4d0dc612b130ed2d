/*
 * Exercises the INI text functions on strings in memory, then the Windows-style profile calls of
 * PosixSystem on a real file. Most text cases start from one hand-edited sample, so an edit's
 * expected result can be written out in full and compared byte for byte. The property cases pack
 * an edit into one string and hand it to the checker that the fuzz target uses too. The file cases
 * share a fixture that owns a temporary folder, and they look at the bytes and attributes on disk
 * as well as the returned values.
 */
#include "idle/platform/posix/profile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>
#include <string>
#include <vector>

#include "idle/platform/posix/posix_system.h"
#include "idle/platform/posix/profile_properties.h"
#include "idle/platform/posix/test_support.h"

namespace idle::posix {
namespace {

using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

// A file as a person might have edited it: comments, blank lines, blanks around the equals
// sign, LF line ends in places, and no line end at the last line.
constexpr std::string_view kHandEdited =
    "; settings of the tool\r\n"
    "\r\n"
    "[Options]\r\n"
    "Name = old value  \r\n"
    "; the colour\n"
    "Colour=\"blue\"\r\n"
    "\r\n"
    "[Window]\r\n"
    "Left=10";

TEST(Profile, ValuesAreFoundWithoutRegardToCase) {
  const struct {
    const char* name;
    std::string_view section;
    std::string_view key;
    // A missing section or key must give nullopt, which differs from a key that is present with an
    // empty value.
    std::optional<std::string> expected;
  } kCases[] = {
      {"exact", "Options", "Name", "old value"},
      {"other case", "OPTIONS", "nAmE", "old value"},
      {"quotes around the value go", "options", "colour", "blue"},
      {"last line without a line end", "window", "left", "10"},
      {"comment is no key", "Options", "; the colour", std::nullopt},
      {"missing key", "Options", "Size", std::nullopt},
      {"missing section", "Fonts", "Name", std::nullopt},
      {"key of another section", "Window", "Name", std::nullopt},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(ProfileValue(kHandEdited, c.section, c.key), c.expected) << c.name;
  }
  // Upper and lower case letters here lie 32 apart: 0xC9 folds to 0xE9 and 0xC8 to 0xE8, so the
  // section and the key match though their bytes differ.
  EXPECT_EQ(ProfileValue("[\xC9t\xE9]\r\n\xC9L\xC8VE=1\r\n", "\xE9T\xC9", "\xE9l\xE8ve"), "1")
      << "letters of code page 1252 fold too";
  // The search ends at the second header, even though its name matches too, so neither k=2 nor k=3
  // is reached.
  EXPECT_EQ(ProfileValue("[a]\r\nk=1\r\n[A]\r\nk=2\r\nk=3\r\n", "A", "K"), "1")
      << "the first section and key win";
  EXPECT_EQ(ProfileSections(kHandEdited), (std::vector<std::string>{"Options", "Window"}));
  // Names come back as the file spells them, not as the caller does, and the comment line between
  // the two keys is left out.
  EXPECT_EQ(ProfileKeys(kHandEdited, "options"), (std::vector<std::string>{"Name", "Colour"}));
}

// Edits the reader and editor's properties must hold on (profile_fuzz checks them on whatever
// libFuzzer makes up): an operation byte (0 set, 1 remove the key, 2 remove the section), then
// the file, the section, the key and the value, separated by NUL bytes. The inputs it found to
// break them stay here by name.
TEST(ProfileProperties, HoldOnTheseEdits) {
  using namespace std::string_literals;
  struct Case {
    const char* name;
    // The data holds NUL bytes, so the literals carry the s suffix: converted from a plain
    // literal, the string would end at the first NUL.
    std::string data;
  };
  // A digit right after \0 would be read as part of the octal escape, hence the separate "5" and
  // "12". Parts missing at the end of the data count as empty. In the fuzzer's entry the operation
  // byte 'y' is 121, and 121 % 3 = 1 removes a key; section and key are both empty, which matches
  // the header "[" and the line "=".
  const Case cases[] = {
      {"set in the hand-edited file", "\0"s + std::string(kHandEdited) + "\0options\0name\0new"s},
      {"add a key", "\0"s + std::string(kHandEdited) + "\0Window\0Top\0"s + "5"},
      {"add a section", "\0"s + std::string(kHandEdited) + "\0Fonts\0Size\0"s + "12"},
      {"set in an empty file", "\0\0s\0k\0v"s},
      {"remove a key", "\1"s + std::string(kHandEdited) + "\0OPTIONS\0colour"s},
      {"remove a missing key", "\1"s + std::string(kHandEdited) + "\0Options\0Size"s},
      {"remove a section", "\2"s + std::string(kHandEdited) + "\0options"s},
      {"duplicate sections and keys", "\0[a]\nk=1\nk=2\n[A]\nk=3\0a\0K\0x"s},
      {"bare CR lines", "\0[a]\rk=1\r[b]\rk=2\0b\0j\0y"s},
      {"a value with a line end", "\0[a]\r\nk=1\r\n\0a\0k\0x\r\n[b]\r\nj=2"s},
      // Found by profile_fuzz: a removed line between a bare CR and the LF of an empty line.
      {"removal joins a bare CR to an LF",
       "y\x18\x10\x18\\\\\\\\\\\\\\\n[\n\n\n\n\xE7\n1\n2\xE7\n\n\t\r=\n\n[\t[(/(\0"s},
  };
  // The checker returns a description of the first property that fails, so comparing with the
  // empty text prints that description.
  for (const Case& c : cases) EXPECT_EQ(CheckProfileProperties(c.data), "") << c.name;
}

TEST(Profile, BlanksAndTabsAroundNamesAndValuesGo) {
  const struct {
    const char* name;
    std::string_view contents;
    std::optional<std::string> expected;
  } kCases[] = {
      {"blanks and tabs", "[ s\t]\r\n\t k \t=\t v w \t\r\n", "v w"},
      {"other white space stays", "[s]\r\nk=\fv\v\r\n", "\fv\v"},
      {"a name with a form feed is another name", "[s]\r\n\fk=1\r\n", std::nullopt},
  };
  // Only the outer blanks go: "\t v w \t" gives "v w", with the blank inside kept.
  for (const auto& c : kCases) EXPECT_EQ(ProfileValue(c.contents, "s", "k"), c.expected) << c.name;
}

TEST(Profile, EditsChangeOnlyTheLinesTheyMust) {
  const struct {
    const char* name;
    const char* section;
    // Key and value are C strings because null has a meaning of its own for both: a null value
    // removes the key, a null key the section.
    const char* key;
    const char* value;
    std::string expected;
  } kCases[] = {
      {"existing key keeps its line and spelling", "OPTIONS", "NAME", "new",
       "; settings of the tool\r\n\r\n[Options]\r\nName = new\r\n; the colour\n"
       "Colour=\"blue\"\r\n\r\n[Window]\r\nLeft=10"},
      {"new key after the section's last key", "Options", "SIZE", "12",
       "; settings of the tool\r\n\r\n[Options]\r\nName = old value  \r\n; the colour\n"
       "Colour=\"blue\"\r\nSIZE=12\r\n\r\n[Window]\r\nLeft=10"},
      {"new key in the last section ends the old last line first", "Window", "TOP", "5",
       "; settings of the tool\r\n\r\n[Options]\r\nName = old value  \r\n; the colour\n"
       "Colour=\"blue\"\r\n\r\n[Window]\r\nLeft=10\r\nTOP=5\r\n"},
      {"new section at the end after a blank line", "Fonts", "FACE", "Arial",
       "; settings of the tool\r\n\r\n[Options]\r\nName = old value  \r\n; the colour\n"
       "Colour=\"blue\"\r\n\r\n[Window]\r\nLeft=10\r\n\r\n[Fonts]\r\nFACE=Arial\r\n"},
      {"null value removes the key", "options", "colour", nullptr,
       "; settings of the tool\r\n\r\n[Options]\r\nName = old value  \r\n; the colour\n"
       "\r\n[Window]\r\nLeft=10"},
      {"null key removes the section", "Options", nullptr, nullptr,
       "; settings of the tool\r\n\r\n[Window]\r\nLeft=10"},
      {"removing what is missing changes nothing", "Fonts", "FACE", nullptr,
       std::string(kHandEdited)},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(ProfileWithValue(kHandEdited, c.section, c.key, c.value), c.expected) << c.name;
  }
  // With no lines before it, the new section gets no blank line in front.
  EXPECT_EQ(ProfileWithValue("", "Options", "NAME", "abc"), "[Options]\r\nNAME=abc\r\n");
  // A section without keys takes the new key directly below its header, and an empty value is
  // stored as "K=" rather than removing the key.
  EXPECT_EQ(ProfileWithValue("[Empty]\r\n", "empty", "K", ""), "[Empty]\r\nK=\r\n");
  // A bare CR left to meet the LF of an empty line would read as one CR LF, and the empty line
  // would go: the line before ends in CR LF instead.
  EXPECT_EQ(ProfileWithValue("[a]\rk=1\n\nj=2", "a", "k", nullptr), "[a]\r\n\nj=2");
  // The removed section opens the file, so no bare CR is left before the cut and the rest comes
  // out unchanged.
  EXPECT_EQ(ProfileWithValue("[a]\rk=1\r[b]\n\nj=2", "a", nullptr, nullptr), "[b]\n\nj=2");
}

class ProfileFileTest : public ::testing::Test {
 protected:
  std::string Get(const char* section, const char* key, const char* default_value,
                  DWORD size = 64) {
    // The filler makes a wrong count visible: if the call reports more characters than it wrote,
    // '#' turns up in the result.
    std::vector<char> buffer(size, '#');
    DWORD n = system_.GetPrivateProfileStringA(section, key, default_value, buffer.data(), size,
                                               path_.c_str());
    EXPECT_LT(n, size);
    return std::string(buffer.data(), n);
  }

  TempFolder folder_;
  // Built from folder_, so it must stay declared after it: members are initialized in order of
  // declaration.
  std::string path_ = folder_ / "settings.ini";
  PosixSystem system_;
};

TEST_F(ProfileFileTest, MissingPartsGiveTheDefault) {
  EXPECT_EQ(Get("Options", "Name", "none"), "none") << "missing file";
  // The file does not exist yet, so this write also has to create it.
  ASSERT_EQ(system_.WritePrivateProfileStringA("Options", "NAME", "abc", path_.c_str()), 1);
  EXPECT_EQ(ReadBytes(path_), "[Options]\r\nNAME=abc\r\n");
  EXPECT_EQ(Get("options", "name", "none"), "abc");
  EXPECT_EQ(Get("Options", "Size", "none  "), "none") << "missing key; blanks of the default go";
  EXPECT_EQ(Get("Fonts", "Name", ""), "") << "missing section";
}

TEST_F(ProfileFileTest, LongValuesAreCutToTheBuffer) {
  std::string value(800, 'v');
  ASSERT_EQ(system_.WritePrivateProfileStringA("S", "K", value.c_str(), path_.c_str()), 1);
  // One byte of the buffer goes to the terminating NUL: 750 bytes hold 749 characters, and 801 are
  // just enough for all 800.
  EXPECT_EQ(Get("S", "K", "", 750), std::string(749, 'v'));
  EXPECT_EQ(Get("S", "K", "", 801), value);
}

TEST_F(ProfileFileTest, NullNamesListSectionsAndKeys) {
  WriteBytes(path_, "[One]\r\na=1\r\nb=2\r\n[Two]\r\n");
  char buffer[16];
  DWORD n =
      system_.GetPrivateProfileStringA(nullptr, nullptr, "", buffer, sizeof buffer, path_.c_str());
  // The count leaves out the final NUL of the list, so n + 1 bytes are compared: "One", "Two" and
  // their NULs make 8, the closing NUL makes 9. The explicit length keeps the expected string from
  // ending at its first NUL.
  EXPECT_EQ(std::string(buffer, n + 1), std::string("One\0Two\0\0", 9));
  n = system_.GetPrivateProfileStringA("one", nullptr, "", buffer, sizeof buffer, path_.c_str());
  EXPECT_EQ(std::string(buffer, n + 1), std::string("a\0b\0\0", 5));
  n = system_.GetPrivateProfileStringA(nullptr, nullptr, "", buffer, 6, path_.c_str());
  EXPECT_EQ(n, 4u) << "a list cut to the buffer gives size - 2";
  // Of the 6 bytes, two are kept for the closing NULs, which leaves 4 for "One" and its own NUL.
  EXPECT_EQ(std::string(buffer, 6), std::string("One\0\0\0", 6));
}

TEST_F(ProfileFileTest, WritesKeepTheFileAndRespectReadOnly) {
  if (!testing::KeepsUserXattrs(folder_.path())) {
    GTEST_SKIP() << "the file system of " << folder_.path()
                 << " keeps no user extended attributes, where hidden lives";
  }
  WriteBytes(path_, std::string(kHandEdited));
  chmod(path_.c_str(), 0600);
  // Mode and hidden attribute are set before the write, so that the checks below show whether the
  // write carries both over.
  testing::SetDosAttrib(path_, "0x2");
  ASSERT_EQ(system_.WritePrivateProfileStringA("Window", "Left", "20", path_.c_str()), 1);
  std::string expected(kHandEdited);
  // The sample ends in "Left=10" without a line end, so its last two bytes are the value.
  expected.replace(expected.size() - 2, 2, "20");
  EXPECT_EQ(ReadBytes(path_), expected);
  EXPECT_EQ(testing::DosAttrib(path_), "0x2") << "a hidden file stays hidden";
  struct stat st;
  stat(path_.c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  chmod(path_.c_str(), 0400);
  EXPECT_EQ(system_.WritePrivateProfileStringA("Window", "Left", "30", path_.c_str()), 0);
  // The refused write must leave the earlier 20 in place.
  EXPECT_EQ(ReadBytes(path_), expected);
}

}  // namespace
}  // namespace idle::posix
