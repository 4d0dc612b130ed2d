/*
 * Checks names made by SaveFileName against IsSaveFileName: accepted for their own target, refused
 * for another or once altered, and within the length limit however long the target is.
 */
#include "idle/platform/save_names.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace idle {
namespace {

TEST(SaveNames, AreHiddenAndRecognisedForTheirOwnTargetOnly) {
  const std::string name = SaveFileName("list.txt", 0x1234abcd);
  // The last eight digits are the check, which is left out of the comparison here.
  EXPECT_EQ(name.rfind(".list.txt.idle-save-1234abcd", 0), 0u) << name;
  EXPECT_NE(SaveFileName("list.txt", 1), SaveFileName("list.txt", 2));

  std::string changed_digit = name;
  // Swaps the last digit for one that surely differs, whatever the check came to.
  changed_digit.back() = changed_digit.back() == '0' ? '1' : '0';
  // Tested with its target in upper case as well, so that the target's part matches and the mark
  // is what fails.
  std::string upper = name;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const struct {
    const char* name;
    std::string target;
    std::string candidate;
    bool expected;
  } kCases[] = {
      {"its own target", "list.txt", name, true},
      {"another target", "other.txt", name, false},
      {"a target that is a prefix of it", "list", SaveFileName("list.txt", 5), false},
      {"a target it is a prefix of", "list.txt", SaveFileName("list", 5), false},
      {"a digit of the check changed", "list.txt", changed_digit, false},
      {"in upper case", "LIST.TXT", upper, false},
      {"cut short", "list.txt", name.substr(0, name.size() - 1), false},
      {"one digit more", "list.txt", name + "0", false},
      {"not hidden", "list.txt", name.substr(1), false},
      {"the target itself", "list.txt", "list.txt", false},
      {"empty", "list.txt", "", false},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(IsSaveFileName(c.target, c.candidate), c.expected) << c.name;
  }
}

TEST(SaveNames, OfALongTargetStayWithinTheLimitAndTellTargetsApart) {
  const std::string long_a(300, 'a');
  const std::string long_b = long_a + "b";  // the same beginning: only the check differs
  // 226 is below the 227 bytes that can be kept, and 228 is the first length that gets cut.
  for (const std::string& target : {std::string(226, 'x'), std::string(228, 'x'), long_a}) {
    const std::string name = SaveFileName(target, 99);
    EXPECT_LE(name.size(), kMaxSaveNameLength) << target.size();
    EXPECT_TRUE(IsSaveFileName(target, name)) << target.size();
  }
  // 1 + 227 + 11 + 16 = 255: the longest target kept whole fills the limit exactly.
  EXPECT_EQ(SaveFileName(std::string(227, 'x'), 1).size(), kMaxSaveNameLength);
  EXPECT_FALSE(IsSaveFileName(long_b, SaveFileName(long_a, 99)));
  EXPECT_FALSE(IsSaveFileName(long_a, SaveFileName(long_b, 99)));
}

}  // namespace
}  // namespace idle
