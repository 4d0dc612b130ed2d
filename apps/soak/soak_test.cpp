#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "idle/aol/core/client_tree.h"
#include "idle/aol/core/wait.h"
#include "idle/apps/soak/soak_case.h"
#include "idle/platform/api.h"
#include "idle/platform/posix/posix_system.h"

namespace idle::soak {
namespace {

class SoakTest : public ::testing::Test {
 protected:
  SoakTest() {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    settings_.system = &system_;
    settings_.folder = folder_.string();
    std::filesystem::create_directories(folder_);
  }
  ~SoakTest() override { std::filesystem::remove_all(folder_); }

  const Operation& Named(std::string_view name) {
    const Operation* operation = FindOperation(name);
    EXPECT_NE(operation, nullptr) << name;
    return *operation;
  }

  std::filesystem::path folder_ =
      std::filesystem::temp_directory_path() / ("idle-soak-test-" + std::to_string(getpid()));
  posix::PosixSystem system_;
  SoakSettings settings_;
};

// What a careless operation would do: give up on a window, then press on regardless.
const Operation kPressesOnAfterGivingUp = {
    "PressesOn", {}, ResultKind::kNone, [](const Arguments&) {
      ClientOperation operation;
      WaitFor([] { return FindWindowA("_AOL_Modal", "Never there") != 0; });
      PostMessageA(FindMdiArea(), WM_CLOSE, 0, 0);
      return Result{};
    }};

TEST_F(SoakTest, ASendAfterAWaitRanOutIsAFinding) {
  const SoakCase result =
      CheckOneCall(Scenario::Lobby(), 0, kPressesOnAfterGivingUp, {}, settings_);
  ASSERT_EQ(result.findings.size(), 1u);
  EXPECT_NE(result.findings[0].find("after a wait ran out at 30.000 s: PostMessageA"),
            std::string::npos)
      << result.findings[0];
  EXPECT_TRUE(result.ran_out);
}

TEST_F(SoakTest, TheLibrarysOperationsAgainstTheFaultsThatFoundSomething) {
  struct Case {
    const char* name;
    std::vector<Argument> arguments;
    ClientFaults faults;
    double warm_up = 0;
    // The calls that follow the first one against the same client.
    std::vector<std::pair<const char*, std::vector<Argument>>> then = {};
  };
  const Case cases[] = {
      // A count of lookups as large as a shell can give once walked the chain for each.
      {"NthChild", {Hwnd{0}, std::string("_AOL_Icon"), std::int32_t{2147483647}}, {}},
      // Presses of a hung client's icon inside the wait's test: it ends past the bound, by as
      // much as its last test took, and tests no more.
      {"SetMailPreferences", {}, {.never_opens = {"Mail Preferences"}, .hangs = {{35, 29}}}},
      // A slow client enters the room the operation asks for, as a quick one does.
      {"EnterRoom2", {std::string("Town Square")}, {.hangs = {{0, 0.5}}}},
      // From 2.55 s, a wait to the bound once slept until "now" for ever at its end; once that
      // ended, the budget left over (femtoseconds) let the next wait test the client again.
      {"GetMemberProfile", {std::string("Ann")}, {.never_opens = {"Member Profile"}}, 2.55},
      {"CheckScreenName", {std::string("Ann")}, {.drop_posted = 1}, 6.3},
      // The request's window, still closing when the menu asked for it again, was brought up
      // by a quick client and closed, where a slow one opened a second that stayed.
      {"GetMemberProfile",
       {std::string("Sleepy head")},
       {.window_delay = 0.5},
       0,
       {{"RunMenuByIndex", {std::int32_t{3}, std::int32_t{1}}}}},
      // The same of the preferences' and the parental controls' windows.
      {"SetMailPreferences",
       {},
       {.window_delay = 0.5},
       0,
       {{"RunMenuByText", {std::string("references")}}}},
      {"CheckParentalControls",
       {},
       {.window_delay = 0.5},
       0,
       {{"RunMenuByText", {std::string("Parental")}}}},
  };
  for (const Case& c : cases) {
    Scenario scenario = Scenario::Lobby();
    scenario.room_directory = {{"Town Square", {"Ann"}}};
    scenario.faults = c.faults;
    std::vector<Call> calls = {{&Named(c.name), c.arguments}};
    for (const auto& [name, arguments] : c.then) calls.push_back({&Named(name), arguments});
    const SoakCase result = CheckGivenCalls(scenario, c.warm_up, calls, settings_);
    EXPECT_TRUE(result.findings.empty()) << c.name << ": " << result.findings.front();
  }
}

// The drawn cases that found something, by their seeds, as `idle_soak --case SEED` runs them.
TEST_F(SoakTest, TheDrawnCasesThatFoundSomethingHaveNoFindings) {
  for (const std::uint64_t seed : {10804866u}) {
    const SoakCase result = RunCase(seed, settings_);
    EXPECT_TRUE(result.findings.empty()) << "case " << seed << ": " << result.call << " ("
                                         << result.faults << "): " << result.findings.front();
  }
}

TEST_F(SoakTest, AShortRunOfDrawnCasesHasNoFindings) {
  int ran_out = 0;
  for (std::uint64_t seed = 1; seed <= 300; ++seed) {
    const SoakCase result = RunCase(seed, settings_);
    EXPECT_TRUE(result.findings.empty()) << "case " << seed << ": " << result.call << " ("
                                         << result.faults << "): " << result.findings.front();
    ran_out += result.ran_out ? 1 : 0;
  }
  EXPECT_GT(ran_out, 0) << "the faults make some operations give up";
}

}  // namespace
}  // namespace idle::soak
