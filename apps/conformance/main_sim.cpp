// The conformance table on the simulated desktop. Without arguments it prints its answers;
// with --against FILE it compares them with the answers of Windows in FILE (the Windows
// build's output under Wine) and fails on a difference that the table does not name.

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "idle/apps/conformance/cases.h"
#include "idle/apps/conformance/compare.h"
#include "idle/apps/conformance/sim_maker.h"

int main(int argc, char** argv) {
  using namespace idle;
  using namespace idle::conformance;
  const bool against = argc == 3 && std::strcmp(argv[1], "--against") == 0;
  if (argc != 1 && !against) {
    std::fprintf(stderr, "usage: %s [--against WINDOWS_ANSWERS]\n", argv[0]);
    return 2;
  }
  SimTableDesktop table;
  if (!against) {
    PrintCases(table.maker, stdout);
    return 0;
  }

  std::ifstream file(argv[2], std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "conformance: cannot read %s\n", argv[2]);
    return 2;
  }
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::map<std::string, std::string> sim;
  RunCases(table.maker, [&](const Case& c, const std::string& result) { sim[c.name] = result; });
  const Verdict verdict = Compare(Cases(), sim, ParseAnswers(text));
  for (const std::string& note : verdict.notes) std::printf("%s\n", note.c_str());
  std::printf("conformance: %d cases, %d agree, %d differ as known, %d fail\n", verdict.cases,
              verdict.agreed, verdict.known, verdict.failed);
  return verdict.Passed() ? 0 : 1;
}
