#include "idle/platform/trace.h"

#include <cstdio>
#include <cstdlib>

#include "idle/platform/ascii.h"
#include "idle/platform/call_watch.h"
#include "idle/platform/clock.h"

namespace idle {
namespace {

bool TraceToStderr() {
  using watch_internal::trace_setting;
  return trace_setting > 0 || (trace_setting < 0 && watch_internal::ReadTraceSetting());
}

std::vector<TraceCapture*>& Captures() {
  // Built on first use, so a capture may be made before main. The pointers are not owned.
  static std::vector<TraceCapture*> captures;
  return captures;
}

}  // namespace

namespace watch_internal {

constinit signed char trace_setting = -1;

bool ReadTraceSetting() {
  if (trace_setting >= 0) return trace_setting > 0;
  const std::optional<bool> setting = ParseTraceSetting(std::getenv("IDLE_TRACE"));
  if (!setting) {
    std::fputs(
        "idle: IDLE_TRACE takes 1, true, yes or on (0, false, no or off); tracing stays off\n",
        stderr);
  }
  trace_setting = setting.value_or(false) ? 1 : 0;
  return trace_setting > 0;
}

}  // namespace watch_internal

std::optional<bool> ParseTraceSetting(const char* value) {
  if (value == nullptr) return false;
  const std::string word = ascii::Lower(value);
  for (const char* on : {"1", "true", "yes", "on"}) {
    if (word == on) return true;
  }
  for (const char* off : {"", "0", "false", "no", "off"}) {
    if (word == off) return false;
  }
  return std::nullopt;
}

bool TraceActive() { return TraceToStderr() || !Captures().empty(); }

void TraceCall(std::string_view function, std::string arguments, std::string result) {
  if (!TraceActive()) return;
  // The clock is read once, so standard error and the captures show the same time.
  TraceRecord record{ProgramClock().Now(), std::string(function), std::move(arguments),
                     std::move(result)};
  if (TraceToStderr()) {
    std::fprintf(stderr, "%10.3f %s(%s) = %s\n", record.time, record.function.c_str(),
                 record.arguments.c_str(), record.result.c_str());
  }
  for (TraceCapture* capture : Captures()) capture->records_.push_back(record);
}

std::string TraceText(const char* text) {
  // The explicit string_view picks the other overload; passing the pointer would call this one
  // again without end.
  return text == nullptr ? std::string("NULL") : TraceText(std::string_view(text));
}

std::string TraceText(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        // Without the cast, bytes from 0x80 up would be negative where char is signed, and UTF-8
        // text would come out as hex. A NUL in a profile list becomes \x00.
        if (static_cast<unsigned char>(c) < 0x20) {
          char hex[8];
          std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(c));
          out += hex;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

std::string TraceHandle(std::uint32_t handle) {
  if (handle == 0) return "0";
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", handle);
  return text;
}

TraceCapture::TraceCapture() {
  Captures().push_back(this);
  ++watch_internal::watchers;
}

TraceCapture::~TraceCapture() {
  auto& captures = Captures();
  for (auto it = captures.begin(); it != captures.end(); ++it) {
    if (*it == this) {
      captures.erase(it);
      --watch_internal::watchers;
      break;
    }
  }
}

std::vector<TraceRecord> TraceCapture::Of(std::string_view function) const {
  std::vector<TraceRecord> out;
  for (const auto& record : records_) {
    if (record.function == function) out.push_back(record);
  }
  return out;
}

}  // namespace idle
