// The comparison of two runs, and the table itself on the simulated desktop. (The table's
// answers are compared with Windows' by tools/conformance, under Wine.)

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "idle/apps/conformance/cases.h"
#include "idle/apps/conformance/compare.h"
#include "idle/apps/conformance/rows.h"
#include "idle/apps/conformance/sim_maker.h"

namespace idle::conformance {
namespace {

using Answers = std::map<std::string, std::string>;

// Compare reads only a case's name and its known reason, so the made-up tables below need a run
// that is never called.
std::string Unused(WindowMaker&) { return ""; }

// The notes are compared whole, so a change to their wording or order in Compare fails here as
// well as a wrong count.
TEST(Compare, NamesEveryCaseThatIsNotAPlainAgreement) {
  const Case plain = {"plain", Unused};
  const Case known = {"known", Unused, "a defect of Wine's"};
  struct Row {
    const char* name;
    std::vector<Case> table;
    Answers sim;
    Answers windows;
    int agreed, differ_as_known, failed;
    std::vector<std::string> notes;
  };
  // In the last row both runs hold "stale": the table's one case agrees, and the stray name counts
  // once, giving agreed 1 and failed 1 while cases stays 1.
  const Row rows[] = {
      {"alike", {plain}, {{"plain", "1"}}, {{"plain", "1"}}, 1, 0, 0, {}},
      {"an unnamed difference fails",
       {plain},
       {{"plain", "1"}},
       {{"plain", "0"}},
       0,
       0,
       1,
       {"FAIL plain: simulated \"1\", Windows \"0\""}},
      {"a known difference passes with its reason",
       {known},
       {{"known", "a"}},
       {{"known", "b"}},
       0,
       1,
       0,
       {"KNOWN known: simulated \"a\", Windows \"b\" (a defect of Wine's)"}},
      {"a known case that agrees is noted",
       {known},
       {{"known", "x"}},
       {{"known", "x"}},
       1,
       0,
       0,
       {"NOTE known: named known, but both answer \"x\""}},
      {"a case without Windows' answer fails",
       {plain},
       {{"plain", "1"}},
       {},
       0,
       0,
       1,
       {"FAIL plain: no answer from Windows"}},
      {"a case without the simulated desktop's answer fails",
       {known},
       {},
       {{"known", "1"}},
       0,
       0,
       1,
       {"FAIL known: no answer from the simulated desktop"}},
      {"an answer to a case the table lacks fails",
       {plain},
       {{"plain", "1"}, {"stale", "1"}},
       {{"plain", "1"}, {"stale", "1"}},
       1,
       0,
       1,
       {"FAIL stale: answered, but not in the table"}},
  };
  for (const Row& row : rows) {
    const Verdict verdict = Compare(row.table, row.sim, row.windows);
    EXPECT_EQ(verdict.cases, static_cast<int>(row.table.size())) << row.name;
    EXPECT_EQ(verdict.agreed, row.agreed) << row.name;
    EXPECT_EQ(verdict.known, row.differ_as_known) << row.name;
    EXPECT_EQ(verdict.failed, row.failed) << row.name;
    EXPECT_EQ(verdict.Passed(), row.failed == 0) << row.name;
    EXPECT_EQ(verdict.notes, row.notes) << row.name;
  }
}

TEST(ParseAnswers, TakesNameAndResultFromEachLineWithATab) {
  // The pieces in turn: a CR LF end loses its CR, a line without a tab and an empty line are
  // skipped, only the first tab splits, and a last line without a newline still gives an entry,
  // here with an empty result.
  const Answers answers = ParseAnswers(
      "a.case\tresult one\r\nwine: a line of its own\n\nb.case\tsplit\tstill the result\nc\t");
  EXPECT_EQ(answers,
            (Answers{{"a.case", "result one"}, {"b.case", "split\tstill the result"}, {"c", ""}}));
}

// The table on a fresh simulated desktop of its own, as the program runs it.
Answers RunOnSimulatedDesktop() {
  SimTableDesktop sim;
  Answers answers;
  // The results are copied into the map, so they outlive the desktop, which ends with this
  // function.
  RunCases(sim.maker, [&](const Case& c, const std::string& result) { answers[c.name] = result; });
  EXPECT_LE(sim.desktop.Windows().size(), 1u) << "the cases leave their windows behind";
  return answers;
}

TEST(Table, EachCaseHasANameOfItsOwnAndKnownCasesAReason) {
  std::set<std::string> names;
  for (const Case& c : Cases()) {
    const std::string name = c.name;
    EXPECT_FALSE(name.empty());
    // The name is the key of a printed line: a tab inside it would make ParseAnswers split too
    // early, and a line break would cut the line in two.
    EXPECT_EQ(name.find_first_of("\t\r\n "), std::string::npos) << name;
    // Two cases of one name would share an entry in the answer maps, and the later result would
    // hide the earlier.
    EXPECT_TRUE(names.insert(name).second) << name << " twice";
    if (c.known != nullptr) {
      // The reason is printed in the KNOWN note, so a token word won't do: "a defect of Wine's",
      // at 18 characters, would fail here.
      EXPECT_GT(std::string(c.known).size(), 20u) << name;
    }
  }
}

TEST(Table, AnswersEveryCaseAlikeOnEachFreshDesktop) {
  const Answers first = RunOnSimulatedDesktop();
  // Holds only if each case reported a result under a distinct name, as the map folds duplicates.
  EXPECT_EQ(first.size(), Cases().size());
  for (const auto& [name, result] : first) {
    EXPECT_FALSE(result.empty()) << name;
    EXPECT_EQ(result.find_first_of("\t\r\n"), std::string::npos) << name;
  }
  const Answers second = RunOnSimulatedDesktop();
  // The second run takes the place of Windows' answers, so a failure note will say "Windows" for
  // it.
  const Verdict verdict = Compare(Cases(), first, second);
  EXPECT_TRUE(verdict.Passed());
  // Passed() alone would let a known case answer differently in the two runs; here even those must
  // repeat themselves.
  EXPECT_EQ(verdict.agreed, verdict.cases) << "the answers hang on what ran before";
}

// A row that would answer with the wrong words must never run as an answer of both backends.
TEST(RowsDeathTest, AMiscountedAnswerOrAWindowNotBuiltEndsTheProgram) {
  // One answer for two "{}" places ends the program while the table is being made, before any case
  // runs.
  EXPECT_DEATH(MakeTable({Row{"short", {}, {Alive(kNoWindow)}, "{} and {}"}}),
               "row short reads 1 answers into 2 places");
  // The row makes one window, so 0 is the only index it may name and Alive(1) is past the end. The
  // desktop is made inside the statement because a death test runs it in a child process.
  EXPECT_DEATH(
      {
        SimTableDesktop sim;
        MakeTable({Row{"stray", {Top("only")}, {Alive(1)}}})[0].run(sim.maker);
      },
      "names window 1 of 1");
}

}  // namespace
}  // namespace idle::conformance
