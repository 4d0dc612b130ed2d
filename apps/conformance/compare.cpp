/*
 * Parses each run's printed text into a map from case name to result, then walks the table and
 * looks each name up in both maps. A case adds one to exactly one of agreed, known or failed, so
 * these sum to the number of cases after the walk. A last pass over both maps then adds names the
 * table lacks to failed alone.
 */
#include "idle/apps/conformance/compare.h"

#include <set>

namespace idle::conformance {

std::map<std::string, std::string> ParseAnswers(std::string_view text) {
  std::map<std::string, std::string> answers;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // Without a final newline, end is npos, and npos + 1 would wrap to 0: the same text would be
    // read again forever.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos) continue;
    answers[std::string(line.substr(0, tab))] = std::string(line.substr(tab + 1));
  }
  return answers;
}

namespace {

// Null tells a missing answer from an empty one; the pointer lasts only as long as the map's
// entry.
const std::string* Answer(const std::map<std::string, std::string>& answers,
                          const std::string& name) {
  const auto it = answers.find(name);
  return it == answers.end() ? nullptr : &it->second;
}

}  // namespace

Verdict Compare(const std::vector<Case>& cases, const std::map<std::string, std::string>& sim,
                const std::map<std::string, std::string>& windows) {
  Verdict verdict;
  std::set<std::string> names;
  for (const Case& c : cases) {
    const std::string name = c.name;
    names.insert(name);
    ++verdict.cases;
    const std::string* ours = Answer(sim, name);
    const std::string* theirs = Answer(windows, name);
    // Tested before known, since a reason excuses a different answer but not a missing one.
    if (ours == nullptr || theirs == nullptr) {
      ++verdict.failed;
      verdict.notes.push_back("FAIL " + name + ": no answer from " +
                              (ours == nullptr ? "the simulated desktop" : "Windows"));
      continue;
    }
    if (*ours == *theirs) {
      ++verdict.agreed;
      if (c.known != nullptr) {
        verdict.notes.push_back("NOTE " + name + ": named known, but both answer \"" + *ours +
                                "\"");
      }
      continue;
    }
    const std::string both = "simulated \"" + *ours + "\", Windows \"" + *theirs + "\"";
    if (c.known != nullptr) {
      ++verdict.known;
      verdict.notes.push_back("KNOWN " + name + ": " + both + " (" + c.known + ")");
    } else {
      ++verdict.failed;
      verdict.notes.push_back("FAIL " + name + ": " + both);
    }
  }
  for (const auto* answers : {&sim, &windows}) {
    for (const auto& [name, result] : *answers) {
      if (names.count(name) != 0) continue;
      names.insert(name);  // once, even when both have it
      ++verdict.failed;
      verdict.notes.push_back("FAIL " + name + ": answered, but not in the table");
    }
  }
  return verdict;
}

}  // namespace idle::conformance
