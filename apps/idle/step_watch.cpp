#include "idle/apps/idle/step_watch.h"

#include <cstdio>

#include "idle/apps/operations/quoted.h"
#include "idle/platform/api.h"
#include "idle/platform/system_error.h"

namespace idle {
namespace {

constexpr char kFrameClass[] = "AOL Frame25";

// "the window "AOL Child" "Lobby" to open", "a window "AOL Child" to close", "the client".
std::string AwaitedText(const Awaited& what) {
  if (what.class_name.empty() && what.caption.empty()) return "the client";
  std::string text = what.caption.empty() ? "a window" : "the window";
  if (!what.class_name.empty()) text += " of class " + Quoted(what.class_name);
  if (!what.caption.empty()) text += " " + Quoted(what.caption);
  if (!what.until.empty()) text += " " + std::string(what.until);
  return text;
}

}  // namespace

std::string SecondsText(double seconds) {
  char text[48];
  std::snprintf(text, sizeof text, "%.3f", seconds);
  std::string shown = text;
  while (shown.back() == '0') shown.pop_back();
  if (shown.back() == '.') shown.pop_back();
  return shown;
}

StepWatch::StepWatch(bool files)
    : waits_([this](const WaitEnd& end) {
        // The first wait that ran out ended the operation's waiting: those after it fail at once.
        if (end.ready || end.ending || ran_out_) return;
        ran_out_ = "waited " + SecondsText(end.limit) + " s for " + AwaitedText(end.what);
      }) {
  if (files) watching_files_.emplace(&files_);
}

void StepWatch::FileCalls::OnSystemCall(const SystemCall& call) {
  if (!call.failed || failure) return;
  const char* what = nullptr;
  switch (call.function) {
    case PlatformCall::kReadWholeFileA:
      what = "cannot read ";
      break;
    case PlatformCall::kReplaceWholeFileA:
    case PlatformCall::kWritePrivateProfileStringA:
      what = "cannot write ";
      break;
    case PlatformCall::kSetFileAttributesA:
      what = "cannot set the attributes of ";
      break;
    default:
      return;  // a search that found nothing, a missing file's attributes: answers, not failures
  }
  const std::string reason = SystemErrorText();  // before anything else can change it
  failure = what + Quoted(call.path) + ": " + reason;
}

StepOutcome StepWatch::Seen() const {
  if (files_.failure) return {Outcome::kFailed, *files_.failure};
  if (ran_out_) return {Outcome::kRanOut, *ran_out_};
  return {};
}

StepOutcome NoClientOutcome() {
  return {Outcome::kNoClient, std::string("no window of class \"") + kFrameClass + "\" is open"};
}

bool ClientWindowOpen() { return FindWindowA(kFrameClass, nullptr) != 0; }

}  // namespace idle
