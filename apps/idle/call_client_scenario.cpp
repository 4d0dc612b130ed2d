// `idle call` against a scenario, on every platform: the substitute client on the simulated
// desktop and the virtual clock, with the real files of the system given.

#include <algorithm>
#include <memory>
#include <utility>

#include "idle/apps/idle/call_client.h"
#include "idle/apps/idle/client_session.h"
#include "idle/platform/system.h"
#include "idle/substitute/record_lines.h"

namespace idle {
namespace {

// The client answers within a few tenths of a second of what asked (a window opening, a reply);
// a chain of answers may take a little longer. Settling ends once this long has passed with
// nothing new in the record, or at the limit whatever the client still does.
constexpr double kQuietSeconds = 2;
constexpr double kSettleLimitSeconds = 60;

class SimCallClient : public CallClient {
 public:
  SimCallClient(const Scenario& scenario, std::unique_ptr<System> system)
      : session_(scenario), system_(std::move(system)), scoped_system_(system_.get()) {
    if (session_.world().client_running()) {
      session_.world().client().AddObserver([this](const ClientEvent& event) {
        lines_.push_back(RecordLine(event));
        ++events_;
      });
    }
  }

  void Settle() override {
    const double limit = Now() + kSettleLimitSeconds;
    double quiet_since = Now();
    std::size_t seen = events_;
    DoEvents();
    while (Now() < limit) {
      if (events_ != seen) {
        seen = events_;
        quiet_since = Now();
      }
      const double quiet_end = quiet_since + kQuietSeconds;
      if (Now() >= quiet_end) break;
      WaitUntil(std::min(quiet_end, limit));
      DoEvents();
    }
  }

  std::optional<std::vector<std::string>> TakeRecordLines() override {
    return std::exchange(lines_, {});
  }
  bool KeepsRecord() const override { return true; }

 private:
  double Now() const { return ProgramClock().Now(); }

  ClientSession session_;
  std::unique_ptr<System> system_;
  ScopedSystem scoped_system_;
  std::vector<std::string> lines_;  // since the record was last taken
  std::size_t events_ = 0;          // in all
};

}  // namespace

std::unique_ptr<CallClient> OpenScenarioCallClient(const Scenario& scenario,
                                                   std::unique_ptr<System> system) {
  return std::make_unique<SimCallClient>(scenario, std::move(system));
}

}  // namespace idle
