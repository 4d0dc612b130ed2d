#include "idle/platform/traced_system.h"

#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>

#include "idle/platform/call_watch.h"
#include "idle/platform/codepage.h"
#include "idle/platform/trace.h"

namespace idle {
namespace {

std::string TraceNumber(unsigned long long n) { return std::to_string(n); }

// Joins the pieces of a trace text (appending, rather than chains of operator+).
std::string Cat(std::initializer_list<std::string_view> pieces) {
  std::string out;
  for (std::string_view piece : pieces) out.append(piece);
  return out;
}

std::string TraceAttributes(DWORD attributes) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(attributes));
  return text;
}

// The result of a search call: its handle or truth, and the entry it found.
std::string FoundText(std::string result, bool found, const FindData* data) {
  if (!found || data == nullptr) return result;
  return Cat({result, " ", TraceText(std::string_view(data->cFileName)), " ",
              TraceAttributes(data->dwFileAttributes)});
}

void Record(PlatformCall function, std::string arguments, std::string result) {
  TraceCall(CallName(function), std::move(arguments), std::move(result));
}

void Tell(PlatformCall function, const char* path, bool failed) {
  TellObservers(
      SystemCall{function, path != nullptr ? std::string_view(path) : std::string_view(), failed});
}

}  // namespace

HANDLE TracedSystem::FindFirstFileA(const char* file_name, FindData* find_data) {
  const HANDLE handle = inner_->FindFirstFileA(file_name, find_data);
  const bool found = handle != INVALID_HANDLE_VALUE;
  if (TraceActive()) {
    Record(PlatformCall::kFindFirstFileA, TraceText(file_name),
           FoundText(found ? TraceNumber(handle) : "INVALID_HANDLE_VALUE", found, find_data));
  }
  Tell(PlatformCall::kFindFirstFileA, file_name, !found);
  return handle;
}

BOOL TracedSystem::FindNextFileA(HANDLE find, FindData* find_data) {
  const BOOL ok = inner_->FindNextFileA(find, find_data);
  if (TraceActive()) {
    Record(PlatformCall::kFindNextFileA, TraceNumber(find),
           FoundText(TraceNumber(ok), ok, find_data));
  }
  Tell(PlatformCall::kFindNextFileA, nullptr, !ok);
  return ok;
}

BOOL TracedSystem::FindClose(HANDLE find) {
  const BOOL ok = inner_->FindClose(find);
  if (TraceActive()) Record(PlatformCall::kFindClose, TraceNumber(find), TraceNumber(ok));
  Tell(PlatformCall::kFindClose, nullptr, !ok);
  return ok;
}

DWORD TracedSystem::GetFileAttributesA(const char* file_name) {
  const DWORD attributes = inner_->GetFileAttributesA(file_name);
  const bool failed = attributes == INVALID_FILE_ATTRIBUTES;
  if (TraceActive()) {
    Record(PlatformCall::kGetFileAttributesA, TraceText(file_name),
           failed ? "INVALID_FILE_ATTRIBUTES" : TraceAttributes(attributes));
  }
  Tell(PlatformCall::kGetFileAttributesA, file_name, failed);
  return attributes;
}

BOOL TracedSystem::SetFileAttributesA(const char* file_name, DWORD attributes) {
  const BOOL ok = inner_->SetFileAttributesA(file_name, attributes);
  if (TraceActive()) {
    Record(PlatformCall::kSetFileAttributesA,
           TraceText(file_name) + ", " + TraceAttributes(attributes), TraceNumber(ok));
  }
  Tell(PlatformCall::kSetFileAttributesA, file_name, !ok);
  return ok;
}

BOOL TracedSystem::ReadWholeFileA(const char* file_name, std::string* contents) {
  const BOOL ok = inner_->ReadWholeFileA(file_name, contents);
  if (TraceActive()) {
    Record(
        PlatformCall::kReadWholeFileA, TraceText(file_name),
        ok ? Cat({"1 (", TraceNumber(Utf8ToAnsi(*contents).size()), " bytes)"}) : TraceNumber(ok));
  }
  Tell(PlatformCall::kReadWholeFileA, file_name, !ok);
  return ok;
}

BOOL TracedSystem::ReplaceWholeFileA(const char* file_name, std::string_view contents) {
  const BOOL ok = inner_->ReplaceWholeFileA(file_name, contents);
  if (TraceActive()) {
    Record(PlatformCall::kReplaceWholeFileA,
           Cat({TraceText(file_name), ", (", TraceNumber(Utf8ToAnsi(contents).size()), " bytes)"}),
           TraceNumber(ok));
  }
  Tell(PlatformCall::kReplaceWholeFileA, file_name, !ok);
  return ok;
}

DWORD TracedSystem::GetPrivateProfileStringA(const char* app_name, const char* key_name,
                                             const char* default_value, char* returned, DWORD size,
                                             const char* file_name) {
  const DWORD n = inner_->GetPrivateProfileStringA(app_name, key_name, default_value, returned,
                                                   size, file_name);
  if (TraceActive()) {
    // The bytes copied, with the NULs of a list of names.
    const std::string_view copied =
        returned != nullptr && size > 0 ? std::string_view(returned, n) : std::string_view();
    Record(PlatformCall::kGetPrivateProfileStringA,
           TraceText(app_name) + ", " + TraceText(key_name) + ", " + TraceText(default_value) +
               ", " + TraceNumber(size) + ", " + TraceText(file_name),
           Cat({TraceNumber(n), " ", TraceText(copied)}));
  }
  Tell(PlatformCall::kGetPrivateProfileStringA, file_name, false);
  return n;
}

BOOL TracedSystem::WritePrivateProfileStringA(const char* app_name, const char* key_name,
                                              const char* value, const char* file_name) {
  const BOOL ok = inner_->WritePrivateProfileStringA(app_name, key_name, value, file_name);
  if (TraceActive()) {
    Record(PlatformCall::kWritePrivateProfileStringA,
           TraceText(app_name) + ", " + TraceText(key_name) + ", " + TraceText(value) + ", " +
               TraceText(file_name),
           TraceNumber(ok));
  }
  Tell(PlatformCall::kWritePrivateProfileStringA, file_name, !ok);
  return ok;
}

BOOL TracedSystem::sndPlaySoundA(const char* sound, UINT flags) {
  const BOOL ok = inner_->sndPlaySoundA(sound, flags);
  if (TraceActive()) {
    Record(PlatformCall::kSndPlaySoundA, TraceText(sound) + ", " + TraceNumber(flags),
           TraceNumber(ok));
  }
  Tell(PlatformCall::kSndPlaySoundA, sound, !ok);
  return ok;
}

MCIERROR TracedSystem::mciSendStringA(const char* command, char* return_string, UINT return_length,
                                      Hwnd callback) {
  const MCIERROR error = inner_->mciSendStringA(command, return_string, return_length, callback);
  if (TraceActive()) {
    // The reply as the caller got it; a call without a command has none.
    const std::string_view reply =
        command != nullptr && return_string != nullptr && return_length > 0
            ? std::string_view(return_string)
            : std::string_view();
    Record(PlatformCall::kMciSendStringA,
           TraceText(command) + ", " + TraceNumber(return_length) + ", " + TraceHandle(callback),
           reply.empty() ? TraceNumber(error) : Cat({TraceNumber(error), " ", TraceText(reply)}));
  }
  Tell(PlatformCall::kMciSendStringA, command, error != 0);
  return error;
}

}  // namespace idle
