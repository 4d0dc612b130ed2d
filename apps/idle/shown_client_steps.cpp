#include <algorithm>
#include <deque>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <utility>
#include <vector>

#include "idle/apps/idle/call_client.h"
#include "idle/apps/idle/outcome.h"
#include "idle/apps/idle/session.h"
#include "idle/apps/idle/shell_words.h"
#include "idle/apps/idle/shown_client.h"
#include "idle/platform/clock.h"
#include "idle/platform/event_pump.h"
#include "idle/substitute/record_lines.h"
#include "idle/substitute/scenario.h"

namespace idle {
namespace {

// The record keeps this many lines at most while no step takes it: the panel program may run
// for days beside a client that chats all along.
constexpr std::size_t kRecordKept = 10000;

// The panel's client as the session's steps see it: on the program's real clock, settled once
// its queue holds nothing more (a client that hangs keeps its messages, and the wait bound ends
// the step then, as it ends every wait for the client).
class ShownCallClient : public CallClient {
 public:
  explicit ShownCallClient(SimWorld& world) : world_(world) {
    if (world_.client_running()) {
      observer_ = world_.client().AddObserver([this](const ClientEvent& event) {
        lines_.push_back(RecordLine(event));
        if (lines_.size() > kRecordKept) lines_.pop_front();
      });
    }
  }
  ~ShownCallClient() override {
    if (observer_ && world_.client_running()) world_.client().RemoveObserver(*observer_);
  }
  ShownCallClient(const ShownCallClient&) = delete;
  ShownCallClient& operator=(const ShownCallClient&) = delete;

  void Settle() override {
    const double limit = WaitLimit();
    const double deadline = ProgramClock().Now() + (limit > 0 ? limit : 1e9);
    DoEvents(EventScope::kOtherProcesses);
    while (world_.desktop().PendingMessages() > 0 && !ProgramEnding() &&
           ProgramClock().Now() < deadline) {
      WaitUntil(std::min(deadline, ProgramClock().Now() + 0.01), EventScope::kOtherProcesses);
      DoEvents(EventScope::kOtherProcesses);
    }
  }

  std::optional<std::vector<std::string>> TakeRecordLines() override {
    std::vector<std::string> lines(lines_.begin(), lines_.end());
    lines_.clear();
    return lines;
  }
  bool KeepsRecord() const override { return true; }

 private:
  SimWorld& world_;
  std::optional<int> observer_;
  std::deque<std::string> lines_;  // since the record was last taken
};

// Hands what a step writes to `sink` at each flush, which the session does after each caption
// and each step.
class FlushingBuffer : public std::streambuf {
 public:
  explicit FlushingBuffer(std::function<void(std::string)> sink) : sink_(std::move(sink)) {}

 protected:
  int_type overflow(int_type c) override {
    if (c != traits_type::eof()) pending_ += traits_type::to_char_type(c);
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    pending_.append(s, static_cast<std::size_t>(n));
    return n;
  }
  int sync() override {
    if (!pending_.empty()) sink_(std::exchange(pending_, {}));
    return 0;
  }

 private:
  std::function<void(std::string)> sink_;
  std::string pending_;
};

LinkedStep RunRequest(CallClient& client, const StepRequest& request,
                      const std::function<void(const std::string&)>& put_object) {
  // JSON objects go out one a line as they come; a session's plain output as it comes too, as
  // {"out": TEXT}; a command's plain output with the step's end.
  std::string plain;
  FlushingBuffer buffer([&](std::string text) {
    if (!request.json && request.line) {
      put_object(nlohmann::json{{"out", text}}.dump(-1, ' ', false,
                                                    nlohmann::json::error_handler_t::replace));
      return;
    }
    if (!request.json) {
      plain += text;
      return;
    }
    std::size_t begin = 0;
    for (std::size_t end; (end = text.find('\n', begin)) != std::string::npos; begin = end + 1) {
      put_object(text.substr(begin, end - begin));
    }
  });
  std::ostream out(&buffer);
  std::ostringstream err;
  Session session(client, request.json, out, err);
  if (request.record) client.TakeRecordLines();  // the record of this step alone
  Outcome outcome = Outcome::kDone;
  if (request.line) {
    outcome = session.RunLine(*request.line, request.step).value_or(Outcome::kDone);
  } else {
    std::string error;
    const auto words = SplitShellWords(request.step, &error);
    if (words) {
      outcome = session.RunStep(std::nullopt, *words);
    } else {
      err << "idle: " << error << "\n";
      outcome = Outcome::kError;
    }
  }
  if (request.record) outcome = Graver(outcome, session.RunStep(std::nullopt, {"record"}));
  out.flush();
  return {.status = ExitStatus(outcome),
          .out = std::move(plain),
          .err = err.str(),
          .outcome = std::string(OutcomeName(outcome)),
          .wait_limit = {}};
}

}  // namespace

ShownStepRunner ShownClientSteps(SimWorld& world) {
  const auto client = std::make_shared<ShownCallClient>(world);
  return [client](std::size_t, std::string_view line,
                  const std::function<void(const std::string&)>& put_object) {
    std::string error;
    const std::optional<StepRequest> request = ReadStepRequest(line, &error);
    if (!request) {
      return LinkedStep{.status = ExitStatus(Outcome::kError),
                        .out = "",
                        .err = "idle: " + error + "\n",
                        .outcome = std::string(OutcomeName(Outcome::kError)),
                        .wait_limit = {}};
    }
    // The bound a shell gives holds for its step; a `limit` step's bound goes back with the
    // step's end, for the shell's next step.
    const double panels_limit = WaitLimit();
    if (request->wait_limit) SetWaitLimit(*request->wait_limit);
    LinkedStep step = RunRequest(*client, *request, put_object);
    step.wait_limit = WaitLimit();
    SetWaitLimit(panels_limit);
    return step;
  };
}

}  // namespace idle
