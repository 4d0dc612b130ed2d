// The call layer of the file, profile and sound calls: each converts its texts between UTF-8
// and the ANSI code page and forwards to the installed system. While the calls are watched
// (call_watch.h) it goes through the tracing backend, which writes the record and tells the
// observers.

#include "idle/platform/system_api.h"

#include <cstring>
#include <string>
#include <vector>

#include "idle/platform/call_watch.h"
#include "idle/platform/codepage.h"
#include "idle/platform/system.h"
#include "idle/platform/traced_system.h"

namespace idle {
namespace {

// A converted argument that may be null, as the "A" functions allow.
class AnsiArg {
 public:
  // Null is remembered apart from the text, because null and "" mean different things to some
  // calls: a null key_name lists keys. The pointer from get() belongs to this object; a temporary
  // AnsiArg in an argument list lives until the whole call expression ends, which covers the
  // backend call.
  explicit AnsiArg(const char* utf8) : null_(utf8 == nullptr) {
    if (!null_) text_ = Utf8ToAnsi(utf8);
  }
  const char* get() const { return null_ ? nullptr : text_.c_str(); }

 private:
  bool null_;
  std::string text_;
};

// The length of the longest prefix of `utf8` of at most `limit` bytes that ends on a character.
std::size_t CutAtCharacter(std::string_view utf8, std::size_t limit) {
  if (utf8.size() <= limit) return utf8.size();
  // Steps back while the first byte left out is a continuation byte (10xxxxxx), since a cut there
  // would split a character. For "caf\xc3\xa9" and a limit of 4, byte 4 is A9, so n drops to 3;
  // byte 3 is C3, a lead byte, and "caf" remains.
  std::size_t n = limit;
  while (n > 0 && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80) --n;
  return n;
}

// Copies `utf8` into a buffer of `size` bytes, cut on a character so that the closing NUL fits.
DWORD CopyOut(std::string_view utf8, char* dest, DWORD size) {
  // Must come before size - 1, which would wrap round to a huge limit for a size of 0.
  if (dest == nullptr || size == 0) return 0;
  std::size_t n = CutAtCharacter(utf8, size - 1);
  std::memcpy(dest, utf8.data(), n);
  dest[n] = '\0';
  return static_cast<DWORD>(n);
}

void ToUtf8(FindData* data) {
  // Converts in place, so it must run exactly once for each entry the backend fills in; a second
  // pass would take UTF-8 bytes for code page characters.
  if (data != nullptr) data->cFileName = AnsiToUtf8(data->cFileName);
}

// The installed system as the program speaks to it: texts, paths and file contents in UTF-8,
// converted to and from the code page at each call. It holds nothing: each call finds the
// backend installed at the time, and without one does nothing and fails.
class Utf8System final : public System {
 public:
  HANDLE FindFirstFileA(const char* file_name, FindData* find_data) override {
    System* s = Installed<System>::Get();
    if (s == nullptr || file_name == nullptr || find_data == nullptr) return INVALID_HANDLE_VALUE;
    const HANDLE handle = s->FindFirstFileA(AnsiArg(file_name).get(), find_data);
    if (handle != INVALID_HANDLE_VALUE) ToUtf8(find_data);
    return handle;
  }

  BOOL FindNextFileA(HANDLE find, FindData* find_data) override {
    System* s = Installed<System>::Get();
    if (s == nullptr || find_data == nullptr) return 0;
    const BOOL ok = s->FindNextFileA(find, find_data);
    if (ok) ToUtf8(find_data);
    return ok;
  }

  BOOL FindClose(HANDLE find) override {
    System* s = Installed<System>::Get();
    return s != nullptr ? s->FindClose(find) : 0;
  }

  DWORD GetFileAttributesA(const char* file_name) override {
    System* s = Installed<System>::Get();
    if (s == nullptr || file_name == nullptr) return INVALID_FILE_ATTRIBUTES;
    return s->GetFileAttributesA(AnsiArg(file_name).get());
  }

  BOOL SetFileAttributesA(const char* file_name, DWORD attributes) override {
    System* s = Installed<System>::Get();
    if (s == nullptr || file_name == nullptr) return 0;
    return s->SetFileAttributesA(AnsiArg(file_name).get(), attributes);
  }

  BOOL ReadWholeFileA(const char* file_name, std::string* contents) override {
    System* s = Installed<System>::Get();
    BOOL ok = 0;
    std::string ansi;
    if (s != nullptr && file_name != nullptr && contents != nullptr) {
      ok = s->ReadWholeFileA(AnsiArg(file_name).get(), &ansi);
    }
    if (contents != nullptr) *contents = ok ? AnsiToUtf8(ansi) : std::string();
    return ok;
  }

  BOOL ReplaceWholeFileA(const char* file_name, std::string_view contents) override {
    System* s = Installed<System>::Get();
    if (s == nullptr || file_name == nullptr) return 0;
    return s->ReplaceWholeFileA(AnsiArg(file_name).get(), Utf8ToAnsi(contents));
  }

  DWORD GetPrivateProfileStringA(const char* app_name, const char* key_name,
                                 const char* default_value, char* returned, DWORD size,
                                 const char* file_name) override {
    System* s = Installed<System>::Get();
    if (returned == nullptr || size == 0) return 0;
    if (s == nullptr) {
      returned[0] = '\0';
      return 0;
    }
    std::vector<char> ansi(size, '\0');
    DWORD got = s->GetPrivateProfileStringA(AnsiArg(app_name).get(), AnsiArg(key_name).get(),
                                            AnsiArg(default_value).get(), ansi.data(), size,
                                            AnsiArg(file_name).get());
    if (got > size) got = size;
    if (app_name != nullptr && key_name != nullptr) {
      return CopyOut(AnsiToUtf8(std::string_view(ansi.data(), got)), returned, size);
    }
    // A list of names, each ended by NUL, the list by a second NUL. Converted name by name; a
    // list that no longer fits is cut as the platform cuts it, to size - 2 bytes.
    std::string out;
    std::string_view list(ansi.data(), got);
    while (!list.empty()) {
      std::size_t end = list.find('\0');
      std::string_view name = list.substr(0, end);
      out += AnsiToUtf8(name);
      out += '\0';
      if (end == std::string_view::npos) break;
      list.remove_prefix(end + 1);
    }
    if (out.size() + 1 > size) {
      out.resize(size >= 2 ? CutAtCharacter(out, size - 2) : 0);
      std::memcpy(returned, out.data(), out.size());
      returned[out.size()] = '\0';
      if (size >= 2) returned[out.size() + 1] = '\0';
    } else {
      std::memcpy(returned, out.data(), out.size());
      returned[out.size()] = '\0';
    }
    return static_cast<DWORD>(out.size());
  }

  BOOL WritePrivateProfileStringA(const char* app_name, const char* key_name, const char* value,
                                  const char* file_name) override {
    System* s = Installed<System>::Get();
    if (s == nullptr || file_name == nullptr) return 0;
    return s->WritePrivateProfileStringA(AnsiArg(app_name).get(), AnsiArg(key_name).get(),
                                         AnsiArg(value).get(), AnsiArg(file_name).get());
  }

  BOOL sndPlaySoundA(const char* sound, UINT flags) override {
    System* s = Installed<System>::Get();
    return s != nullptr ? s->sndPlaySoundA(AnsiArg(sound).get(), flags) : 0;
  }

  MCIERROR mciSendStringA(const char* command, char* return_string, UINT return_length,
                          Hwnd callback) override {
    System* s = Installed<System>::Get();
    if (s == nullptr) {
      if (return_string != nullptr && return_length > 0) return_string[0] = '\0';
      return command == nullptr ? MCIERR_UNRECOGNIZED_COMMAND : MCIERR_CANNOT_LOAD_DRIVER;
    }
    if (command == nullptr) return MCIERR_UNRECOGNIZED_COMMAND;
    std::vector<char> ansi(return_length + 1, '\0');
    const MCIERROR error = s->mciSendStringA(
        AnsiArg(command).get(), return_length > 0 ? ansi.data() : nullptr, return_length, callback);
    if (return_string != nullptr && return_length > 0) {
      CopyOut(AnsiToUtf8(ansi.data()), return_string, return_length);
    }
    return error;
  }
};

// Makes `call` on the converting face of the installed system, through the tracing backend while
// the calls are watched (see Forward in api.cpp).
template <typename Call>
auto Forward(const Call& call) {
  Utf8System converting;
  if (!CallsWatched()) return call(converting);
  TracedSystem traced(&converting);
  return call(traced);
}

}  // namespace

System* InstalledSystem() { return Installed<System>::Get(); }

HANDLE FindFirstFileA(const char* file_name, FindData* find_data) {
  return Forward([&](auto& s) { return s.FindFirstFileA(file_name, find_data); });
}

BOOL FindNextFileA(HANDLE find, FindData* find_data) {
  return Forward([&](auto& s) { return s.FindNextFileA(find, find_data); });
}

BOOL FindClose(HANDLE find) {
  return Forward([&](auto& s) { return s.FindClose(find); });
}

DWORD GetFileAttributesA(const char* file_name) {
  return Forward([&](auto& s) { return s.GetFileAttributesA(file_name); });
}

BOOL SetFileAttributesA(const char* file_name, DWORD attributes) {
  return Forward([&](auto& s) { return s.SetFileAttributesA(file_name, attributes); });
}

BOOL ReadWholeFileA(const char* file_name, std::string* contents) {
  return Forward([&](auto& s) { return s.ReadWholeFileA(file_name, contents); });
}

BOOL ReplaceWholeFileA(const char* file_name, std::string_view contents) {
  return Forward([&](auto& s) { return s.ReplaceWholeFileA(file_name, contents); });
}

DWORD GetPrivateProfileStringA(const char* app_name, const char* key_name,
                               const char* default_value, char* returned, DWORD size,
                               const char* file_name) {
  return Forward([&](auto& s) {
    return s.GetPrivateProfileStringA(app_name, key_name, default_value, returned, size, file_name);
  });
}

BOOL WritePrivateProfileStringA(const char* app_name, const char* key_name, const char* value,
                                const char* file_name) {
  return Forward(
      [&](auto& s) { return s.WritePrivateProfileStringA(app_name, key_name, value, file_name); });
}

BOOL sndPlaySoundA(const char* sound, UINT flags) {
  return Forward([&](auto& s) { return s.sndPlaySoundA(sound, flags); });
}

MCIERROR mciSendStringA(const char* command, char* return_string, UINT return_length,
                        Hwnd callback) {
  return Forward(
      [&](auto& s) { return s.mciSendStringA(command, return_string, return_length, callback); });
}

}  // namespace idle
