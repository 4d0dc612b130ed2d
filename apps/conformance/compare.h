#pragma once
// The comparison of two runs of the conformance table: the simulated desktop's answers and
// Windows' (under Wine). Every case of the table must have an answer from both, and the two
// must be the same, unless the table names the case known; an answer to a case that the table
// does not hold fails too (the runs came from different tables).

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "idle/apps/conformance/cases.h"

namespace idle::conformance {

// A run's answers by case name, from its "NAME<TAB>RESULT" lines. Line ends may be CR LF;
// lines without a tab (what else the program printed) are left out.
std::map<std::string, std::string> ParseAnswers(std::string_view text);

struct Verdict {
  int cases = 0;   // in the table
  int agreed = 0;  // both answered alike
  int known = 0;   // answered differently, as the table says they may
  int failed = 0;  // answered differently unnamed, unanswered by one, or not in the table
  // A line for each case that is not a plain agreement: a failure, a known difference, or a
  // known case that agrees after all.
  std::vector<std::string> notes;
  bool Passed() const { return failed == 0; }
};

Verdict Compare(const std::vector<Case>& cases, const std::map<std::string, std::string>& sim,
                const std::map<std::string, std::string>& windows);

}  // namespace idle::conformance
