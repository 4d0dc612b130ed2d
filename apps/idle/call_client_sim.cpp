// `idle call` on the simulated desktop: the substitute client of a scenario, the virtual clock,
// and the real files of this system.

#include <algorithm>

#include "apps/idle/call_client.h"
#include "apps/idle/call_record.h"
#include "apps/idle/client_session.h"
#include "platform/posix/posix_system.h"
#include "platform/system.h"

namespace idle {
namespace {

// The client answers within a few tenths of a second of what asked (a window opening, a reply);
// a chain of answers may take a little longer. Settling ends once this long has passed with
// nothing new in the record, or at the limit whatever the client still does.
constexpr double kQuietSeconds = 2;
constexpr double kSettleLimitSeconds = 60;

class SimCallClient : public CallClient {
 public:
  explicit SimCallClient(const Scenario& scenario) : session_(scenario) {
    if (session_.world().client_running()) {
      session_.world().client().AddObserver(
          [this](const ClientEvent& event) { lines_.push_back(CallRecordLine(event)); });
    }
  }

  void Settle() override {
    const double limit = Now() + kSettleLimitSeconds;
    double quiet_since = Now();
    std::size_t seen = lines_.size();
    DoEvents();
    while (Now() < limit) {
      if (lines_.size() != seen) {
        seen = lines_.size();
        quiet_since = Now();
      }
      const double quiet_end = quiet_since + kQuietSeconds;
      if (Now() >= quiet_end) break;
      WaitUntil(std::min(quiet_end, limit));
      DoEvents();
    }
  }

  std::optional<std::vector<std::string>> RecordLines() const override { return lines_; }

 private:
  double Now() const { return ProgramClock().Now(); }

  ClientSession session_;
  posix::PosixSystem system_;
  ScopedSystem scoped_system_{&system_};
  std::vector<std::string> lines_;
};

}  // namespace

std::unique_ptr<CallClient> OpenCallClient(const std::optional<Scenario>& scenario,
                                           std::string* /*error*/) {
  return std::make_unique<SimCallClient>(scenario ? *scenario : Scenario::Lobby());
}

bool CallClientTakesScenarios() { return true; }

}  // namespace idle
