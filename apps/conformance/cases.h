#pragma once
// The conformance table: named cases of platform calls (platform/api.h), each made of calls on
// windows that a WindowMaker made and giving one line of what the calls answered. The table runs
// on the simulated desktop and on Windows' user32 (under Wine); where the two answer
// differently, the simulated desktop answers as Windows does not, unless the case is named
// known with the reason.

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "idle/apps/conformance/window_maker.h"

namespace idle::conformance {

struct Case {
  const char* name;
  std::function<std::string(WindowMaker& maker)> run;
  // Null where both backends must answer alike; else why they may not: a defect of Wine's (the
  // simulated desktop answers as Windows documents) or a documented choice of the simulated
  // desktop's.
  const char* known = nullptr;
};

// The whole table: the cases of cases.cpp, then those of menu bars (menu_cases.cpp).
const std::vector<Case>& Cases();
const std::vector<Case>& MenuCases();

// Runs every case in the table's order, each on windows of its own, and hands `each` its
// result: one line without tabs.
void RunCases(WindowMaker& maker, const std::function<void(const Case&, const std::string&)>& each);

// Runs every case and writes a line "NAME<TAB>RESULT" for each to `out`.
void PrintCases(WindowMaker& maker, std::FILE* out);

}  // namespace idle::conformance
