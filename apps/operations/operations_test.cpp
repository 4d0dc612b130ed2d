#include "idle/apps/operations/operations.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "idle/platform/clock.h"
#include "idle/platform/desktop.h"
#include "idle/platform/event_pump.h"
#include "idle/platform/posix/posix_system.h"
#include "idle/platform/posix/test_support.h"
#include "idle/platform/sim/sim_desktop.h"
#include "idle/platform/system.h"
#include "idle/platform/trace.h"

namespace idle {
namespace {

TEST(ResultJson, WritesEachKindAsAValueOfItsOwn) {
  struct Case {
    const char* name;
    Result result;
    std::string json;
  };
  using R = ResultKind;
  const Case cases[] = {
      {"nothing", {}, "null"},
      {"text, escaped as JSON, UTF-8 kept",
       {R::kText, "a\"b\ncaf\u00E9"},
       "\"a\\\"b\\ncaf\u00E9\""},
      {"empty text", {R::kText}, "\"\""},
      {"number", {R::kNumber, {}, -42}, "-42"},
      {"truth", {R::kTruth, {}, 1}, "true"},
      {"truth of any other value than 0", {R::kTruth, {}, -1}, "true"},
      {"untruth", {R::kTruth, {}, 0}, "false"},
      {"window", {R::kWindow, {}, 0x2A}, "\"0x0000002A\""},
      {"no window: eight digits too", {R::kWindow}, "\"0x00000000\""},
      {"window of all 32 bits", {R::kWindow, {}, 0xFFFFFFFF}, "\"0xFFFFFFFF\""},
      {"items", {R::kItems, {}, 0, {"a", "b c"}}, "[\"a\",\"b c\"]"},
      {"no items", {R::kItems}, "[]"},
      {"captions",
       {R::kCaptions, {}, 0, {"Now checking #0", "idle"}},
       "[\"Now checking #0\",\"idle\"]"},
      {"combo box",
       {R::kCombo, "Ann", 0, {"Ann", "Bob"}},
       "{\"items\":[\"Ann\",\"Bob\"],\"shows\":\"Ann\"}"},
      {"empty combo box", {R::kCombo}, "{\"items\":[],\"shows\":\"\"}"},
      {"pairs, a tab inside an item kept",
       {R::kPairs, {}, 0, {"a\tb", "d"}, {"c", ""}},
       "[[\"a\\tb\",\"c\"],[\"d\",\"\"]]"},
      {"pairs of lists of two lengths",
       {R::kPairs, {}, 0, {"a"}, {"x", "y"}},
       "[[\"a\",\"x\"],[\"\",\"y\"]]"},
      {"no pairs", {R::kPairs}, "[]"},
  };
  for (const Case& c : cases) EXPECT_EQ(ResultJson(c.result).dump(), c.json) << c.name;
}

// What every operation runs against here: a simulated desktop without the client, on the
// virtual clock with a short wait bound, and files, settings and sound in a folder of its own.
class WithoutTheClient : public ::testing::Test {
 protected:
  WithoutTheClient() {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    SetWaitLimit(2);
  }

  // A value of each kind for an operation's parameters, its paths in the folder.
  std::vector<Argument> SampleArguments(const Operation& operation) {
    std::vector<Argument> values;
    for (const Parameter& parameter : operation.parameters) {
      switch (parameter.kind) {
        case ParameterKind::kText:
          values.emplace_back(std::string("x"));
          break;
        case ParameterKind::kPath:
          values.emplace_back(folder_ / "file");
          break;
        case ParameterKind::kNumber:
          values.emplace_back(std::int32_t{1});
          break;
        case ParameterKind::kTruth:
          values.emplace_back(kTrue);
          break;
        case ParameterKind::kWindow:
          values.emplace_back(Hwnd{0x7FFF});  // a window that is not there, never the desktop
          break;
        case ParameterKind::kItems:
          values.emplace_back(std::vector<std::string>{"a"});
          break;
        case ParameterKind::kKeys:
          values.emplace_back(std::vector<WPARAM>{VK_DOWN});
          break;
      }
    }
    return values;
  }

  VirtualClock clock_;
  ScopedClock scoped_clock_{&clock_};
  EventPump pump_;  // before the desktop, which registers with it
  ScopedPump scoped_pump_{&pump_};
  SimDesktop desktop_;
  ScopedDesktop scoped_desktop_{&desktop_};
  posix::PosixSystem system_;
  ScopedSystem scoped_system_{&system_};
  posix::testing::TempFolder folder_;
};

// An operation needs the client exactly when it looks for a window at the top of the desktop
// (the client's frame, a dialog of it) rather than working on what it was given.
TEST_F(WithoutTheClient, OperationsNeedTheClientExactlyWhenTheyLookForItsWindows) {
  for (const Operation& operation : AllOperations()) {
    const std::vector<Argument> values = SampleArguments(operation);
    TraceCapture trace;
    operation.run(Arguments(values));
    bool looked = !trace.Of("FindWindowA").empty();
    for (const TraceRecord& record : trace.Of("FindWindowExA")) {
      looked = looked || record.arguments.rfind(TraceHandle(0) + ", ", 0) == 0;
    }
    EXPECT_EQ(operation.needs_client, looked) << operation.name;
  }
}

TEST_F(WithoutTheClient, ListPairsKeepEachItemWhole) {
  const std::string path = folder_.Make("pair.txt", "a\tb*c\r\nd*\r\n");
  const Operation* load = FindOperation("LoadListPair");
  ASSERT_NE(load, nullptr);
  const std::vector<Argument> values = {path};
  const Result result = load->run(Arguments(values));
  EXPECT_EQ(ResultJson(result).dump(), "[[\"a\\tb\",\"c\"],[\"d\",\"\"]]");
  EXPECT_EQ(ResultText(result), "a\tb\tc\nd\t\n");
}

}  // namespace
}  // namespace idle
