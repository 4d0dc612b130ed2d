/*
 * Carries the program's UTF-8 file, profile and sound calls to the installed backend, which works
 * in the ANSI code page, and brings the answers back. The calls start from a failure value and ask
 * the backend only after checking that one is installed and that the pointers they cannot do
 * without are there. Arguments go in through AnsiArg; text for a caller's buffer is converted back
 * and cut again, because it can be longer in UTF-8 than in the code page. Tracing comes last, so
 * that a record shows the final result. Nothing is kept here between calls.
 */
#include "platform/system_api.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "platform/system.h"
#include "platform/trace.h"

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

std::string TraceNumber(unsigned long long n) { return std::to_string(n); }

// Joins the pieces of a trace text (appending, rather than chains of operator+).
std::string Cat(std::initializer_list<std::string_view> pieces) {
  // The pieces are only views. Temporaries such as TraceNumber(n) last until the caller's full
  // expression ends, and the result is a new string, so a caller may assign it to a string that is
  // itself one of the pieces.
  std::string out;
  for (std::string_view piece : pieces) out.append(piece);
  return out;
}

std::string TraceAttributes(DWORD attributes) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(attributes));
  return text;
}

void TraceFind(const char* function, std::string arguments, HANDLE handle, BOOL ok,
               const FindData* data) {
  if (!TraceActive()) return;
  std::string result =
      handle == INVALID_HANDLE_VALUE ? "INVALID_HANDLE_VALUE" : TraceNumber(handle);
  // The entry is read only after a success; after a failure its fields need not describe any file.
  if (ok && data != nullptr) {
    result = Cat({result, " ", TraceText(std::string_view(data->cFileName)), " ",
                  TraceAttributes(data->dwFileAttributes)});
  }
  TraceCall(function, std::move(arguments), std::move(result));
}

void ToUtf8(FindData* data) {
  // Converts in place, so it must run exactly once for each entry the backend fills in; a second
  // pass would take UTF-8 bytes for code page characters.
  if (data != nullptr) data->cFileName = AnsiToUtf8(data->cFileName);
}

}  // namespace

System* InstalledSystem() { return Installed<System>::Get(); }

HANDLE FindFirstFileA(const char* file_name, FindData* find_data) {
  HANDLE handle = INVALID_HANDLE_VALUE;
  if (Installed<System>::Get() != nullptr && file_name != nullptr && find_data != nullptr) {
    handle = Installed<System>::Get()->FindFirstFileA(AnsiArg(file_name).get(), find_data);
    if (handle != INVALID_HANDLE_VALUE) ToUtf8(find_data);
  }
  TraceFind("FindFirstFileA", TraceText(file_name), handle, handle != INVALID_HANDLE_VALUE,
            find_data);
  return handle;
}

BOOL FindNextFileA(HANDLE find, FindData* find_data) {
  BOOL ok = 0;
  if (Installed<System>::Get() != nullptr && find_data != nullptr) {
    ok = Installed<System>::Get()->FindNextFileA(find, find_data);
    if (ok) ToUtf8(find_data);
  }
  if (TraceActive()) {
    std::string result = TraceNumber(ok);
    if (ok) {
      // find_data is not null here, because ok can become nonzero only inside the branch that
      // checked it.
      result = Cat({result, " ", TraceText(std::string_view(find_data->cFileName)), " ",
                    TraceAttributes(find_data->dwFileAttributes)});
    }
    TraceCall("FindNextFileA", TraceNumber(find), std::move(result));
  }
  return ok;
}

BOOL FindClose(HANDLE find) {
  BOOL ok = Installed<System>::Get() != nullptr ? Installed<System>::Get()->FindClose(find) : 0;
  if (TraceActive()) TraceCall("FindClose", TraceNumber(find), TraceNumber(ok));
  return ok;
}

DWORD GetFileAttributesA(const char* file_name) {
  DWORD attributes = INVALID_FILE_ATTRIBUTES;
  if (Installed<System>::Get() != nullptr && file_name != nullptr) {
    attributes = Installed<System>::Get()->GetFileAttributesA(AnsiArg(file_name).get());
  }
  if (TraceActive()) {
    TraceCall("GetFileAttributesA", TraceText(file_name),
              attributes == INVALID_FILE_ATTRIBUTES ? "INVALID_FILE_ATTRIBUTES"
                                                    : TraceAttributes(attributes));
  }
  return attributes;
}

BOOL SetFileAttributesA(const char* file_name, DWORD attributes) {
  BOOL ok = 0;
  if (Installed<System>::Get() != nullptr && file_name != nullptr) {
    ok = Installed<System>::Get()->SetFileAttributesA(AnsiArg(file_name).get(), attributes);
  }
  if (TraceActive()) {
    TraceCall("SetFileAttributesA", TraceText(file_name) + ", " + TraceAttributes(attributes),
              TraceNumber(ok));
  }
  return ok;
}

BOOL ReadWholeFileA(const char* file_name, std::string* contents) {
  BOOL ok = 0;
  std::string ansi;
  if (Installed<System>::Get() != nullptr && file_name != nullptr && contents != nullptr) {
    ok = Installed<System>::Get()->ReadWholeFileA(AnsiArg(file_name).get(), &ansi);
  }
  // Assigned on failure as well, so the caller never keeps text from an earlier read.
  if (contents != nullptr) *contents = ok ? AnsiToUtf8(ansi) : std::string();
  if (TraceActive()) {
    // The size is that of the file's own bytes, not of the converted text: "café" counts as 4
    // here, though the caller receives 5 bytes.
    TraceCall("ReadWholeFileA", TraceText(file_name),
              ok ? Cat({"1 (", TraceNumber(ansi.size()), " bytes)"}) : TraceNumber(ok));
  }
  return ok;
}

BOOL ReplaceWholeFileA(const char* file_name, std::string_view contents) {
  BOOL ok = 0;
  // Converted ahead of the checks because the trace gives the converted size even when no backend
  // is asked.
  std::string ansi = Utf8ToAnsi(contents);
  if (Installed<System>::Get() != nullptr && file_name != nullptr) {
    ok = Installed<System>::Get()->ReplaceWholeFileA(AnsiArg(file_name).get(), ansi);
  }
  if (TraceActive()) {
    TraceCall("ReplaceWholeFileA",
              Cat({TraceText(file_name), ", (", TraceNumber(ansi.size()), " bytes)"}),
              TraceNumber(ok));
  }
  return ok;
}

DWORD GetPrivateProfileStringA(const char* app_name, const char* key_name,
                               const char* default_value, char* returned, DWORD size,
                               const char* file_name) {
  DWORD n = 0;
  std::string out;  // UTF-8, with the NULs of a list
  if (Installed<System>::Get() != nullptr && returned != nullptr && size > 0) {
    // The backend gets a buffer of the caller's size, so its own cutting follows the size asked
    // for. The conversion below may then need a second cut.
    std::vector<char> ansi(size, '\0');
    DWORD got = Installed<System>::Get()->GetPrivateProfileStringA(
        AnsiArg(app_name).get(), AnsiArg(key_name).get(), AnsiArg(default_value).get(), ansi.data(),
        size, AnsiArg(file_name).get());
    // Keeps the views below within the buffer, whatever count the backend gives.
    if (got > size) got = size;
    // With both names given the answer is a single value; a null for either asks for a list, whose
    // inner NULs CopyOut's callers could not tell from an end.
    if (app_name != nullptr && key_name != nullptr) {
      n = CopyOut(AnsiToUtf8(std::string_view(ansi.data(), got)), returned, size);
      out.assign(returned, n);
    } else {
      // A list of names, each ended by NUL, the list by a second NUL. Converted name by name;
      // a list that no longer fits is cut as the platform cuts it, to size - 2 bytes.
      std::string_view list(ansi.data(), got);
      while (!list.empty()) {
        std::size_t end = list.find('\0');
        std::string_view name = list.substr(0, end);
        out += AnsiToUtf8(name);
        out += '\0';
        // A last name that was cut has no NUL of its own. It has been added with one above, and
        // the loop must stop here: npos + 1 is 0, so remove_prefix would remove nothing and the
        // loop would not end.
        if (end == std::string_view::npos) break;
        list.remove_prefix(end + 1);
      }
      // The extra byte is for the second NUL. With size 5, the names "é" and "b" take 4 code page
      // bytes but 5 in UTF-8, and 5 + 1 is too many: the list is cut to 3 bytes, "é" and its NUL,
      // and two more NULs fill the buffer.
      if (out.size() + 1 > size) {
        out.resize(size >= 2 ? CutAtCharacter(out, size - 2) : 0);
        std::memcpy(returned, out.data(), out.size());
        returned[out.size()] = '\0';
        // With a size of 1 there is room for the first NUL only.
        if (size >= 2) returned[out.size() + 1] = '\0';
      } else {
        std::memcpy(returned, out.data(), out.size());
        // The list already ends with the last name's NUL, so this one closes the list.
        returned[out.size()] = '\0';
      }
      n = static_cast<DWORD>(out.size());
    }
  } else if (returned != nullptr && size > 0) {
    returned[0] = '\0';
  }
  if (TraceActive()) {
    TraceCall("GetPrivateProfileStringA",
              TraceText(app_name) + ", " + TraceText(key_name) + ", " + TraceText(default_value) +
                  ", " + TraceNumber(size) + ", " + TraceText(file_name),
              Cat({TraceNumber(n), " ", TraceText(std::string_view(out))}));
  }
  return n;
}

BOOL WritePrivateProfileStringA(const char* app_name, const char* key_name, const char* value,
                                const char* file_name) {
  BOOL ok = 0;
  if (Installed<System>::Get() != nullptr && file_name != nullptr) {
    // Null app_name, key_name and value are passed on as null, because a null key or value asks
    // for a removal. Only a null file_name is refused here.
    ok = Installed<System>::Get()->WritePrivateProfileStringA(
        AnsiArg(app_name).get(), AnsiArg(key_name).get(), AnsiArg(value).get(),
        AnsiArg(file_name).get());
  }
  if (TraceActive()) {
    TraceCall("WritePrivateProfileStringA",
              TraceText(app_name) + ", " + TraceText(key_name) + ", " + TraceText(value) + ", " +
                  TraceText(file_name),
              TraceNumber(ok));
  }
  return ok;
}

BOOL sndPlaySoundA(const char* sound, UINT flags) {
  BOOL ok = 0;
  if (Installed<System>::Get() != nullptr) {
    // A null sound is passed on too, as it stops the sound that is playing.
    ok = Installed<System>::Get()->sndPlaySoundA(AnsiArg(sound).get(), flags);
  }
  if (TraceActive()) {
    TraceCall("sndPlaySoundA", TraceText(sound) + ", " + TraceNumber(flags), TraceNumber(ok));
  }
  return ok;
}

MCIERROR mciSendStringA(const char* command, char* return_string, UINT return_length,
                        Hwnd callback) {
  MCIERROR error = MCIERR_CANNOT_LOAD_DRIVER;
  std::string reply;
  if (Installed<System>::Get() != nullptr && command != nullptr) {
    // One byte more than the backend is told of, so that the reply read below ends in a NUL even
    // if the backend fills all return_length bytes.
    std::vector<char> ansi(return_length + 1, '\0');
    error = Installed<System>::Get()->mciSendStringA(
        AnsiArg(command).get(), return_length > 0 ? ansi.data() : nullptr, return_length, callback);
    if (return_string != nullptr && return_length > 0) {
      reply = AnsiToUtf8(ansi.data());
      CopyOut(reply, return_string, return_length);
    }
  } else if (command == nullptr) {
    // Reported with or without a backend, replacing the driver error set at the start.
    error = MCIERR_UNRECOGNIZED_COMMAND;
  }
  if (return_string != nullptr && return_length > 0 && Installed<System>::Get() == nullptr) {
    return_string[0] = '\0';
  }
  if (TraceActive()) {
    TraceCall("mciSendStringA",
              TraceText(command) + ", " + TraceNumber(return_length) + ", " + TraceHandle(callback),
              reply.empty() ? TraceNumber(error)
                            : Cat({TraceNumber(error), " ", TraceText(std::string_view(reply))}));
  }
  return error;
}

}  // namespace idle
