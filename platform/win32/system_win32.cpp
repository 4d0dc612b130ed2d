// A thin forwarder to kernel32 and winmm. The one place that does more is the save: Windows
// writes a file in place, so a save writes a new file beside the old one and swaps it in with
// ReplaceFileA (which keeps the old file's attributes and security) only once it is whole.
// Our headers come first and <windows.h> last, since it defines many of our names as macros;
// the constants we need are taken before it.

#include "platform/win32/system_win32.h"

#include <string>

namespace {

constexpr idle::HANDLE kInvalidHandle = idle::INVALID_HANDLE_VALUE;
constexpr idle::DWORD kInvalidAttributes = idle::INVALID_FILE_ATTRIBUTES;
constexpr idle::DWORD kCannotSaveOver =
    idle::FILE_ATTRIBUTE_READONLY | idle::FILE_ATTRIBUTE_DIRECTORY;

}  // namespace

#include <windows.h>
// clang-format off: mmsystem.h needs the types of windows.h
#include <mmsystem.h>
// clang-format on

#include "platform/win32/convert_win32.h"

namespace {

// Named here, outside namespace idle, where HANDLE in the macro is the Windows one.
bool IsInvalid(::HANDLE h) { return h == INVALID_HANDLE_VALUE; }

::HANDLE ToHandle(idle::HANDLE h) { return reinterpret_cast<::HANDLE>(h); }
idle::HANDLE FromHandle(::HANDLE h) {
  return h == INVALID_HANDLE_VALUE ? kInvalidHandle : reinterpret_cast<idle::HANDLE>(h);
}
using idle::win32::ToHwnd;

void FromFindData(const WIN32_FIND_DATAA& data, idle::FindData* find_data) {
  find_data->dwFileAttributes = data.dwFileAttributes;
  find_data->cFileName = data.cFileName;
}

// The folder of a path, for the new file beside it.
std::string FolderOf(const std::string& path) {
  std::size_t cut = path.find_last_of("\\/:");
  if (cut == std::string::npos) return ".";
  if (path[cut] == ':') return path.substr(0, cut + 1);
  return cut == 0 ? path.substr(0, 1) : path.substr(0, cut);
}

// The profile functions take a bare file name from the Windows folder.
std::string ProfilePath(const char* file_name) {
  std::string path = file_name;
  if (path.find_first_of("\\/:") != std::string::npos) return path;
  char folder[MAX_PATH];
  UINT n = ::GetWindowsDirectoryA(folder, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return path;
  return std::string(folder, n) + "\\" + path;
}

// Whether `path` may be saved over, and its attributes when it exists.
bool MaySave(const std::string& path, DWORD* attributes) {
  *attributes = ::GetFileAttributesA(path.c_str());
  if (*attributes == kInvalidAttributes) return true;  // a new file
  return (*attributes & kCannotSaveOver) == 0;
}

// A new empty file beside `path`, or "" when none can be made.
std::string NewFileBeside(const std::string& path) {
  char temp[MAX_PATH];
  if (::GetTempFileNameA(FolderOf(path).c_str(), "idl", 0, temp) == 0) return std::string();
  return temp;
}

// Puts the whole new file in the place of `path`, keeping the attributes `path` had.
bool PutInPlace(const std::string& temp, const std::string& path, DWORD attributes) {
  bool ok;
  if (attributes == kInvalidAttributes) {
    ok = ::MoveFileExA(temp.c_str(), path.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  } else {
    ok = ::ReplaceFileA(path.c_str(), temp.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                        nullptr, nullptr) != 0;
    if (ok) ::SetFileAttributesA(path.c_str(), attributes);
  }
  if (!ok) ::DeleteFileA(temp.c_str());
  return ok;
}

bool WriteNewFile(const std::string& temp, std::string_view contents) {
  ::HANDLE file = ::CreateFileA(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool ok = true;
  while (ok && !contents.empty()) {
    DWORD chunk = contents.size() > (1u << 20) ? (1u << 20) : static_cast<DWORD>(contents.size());
    DWORD written = 0;
    ok = ::WriteFile(file, contents.data(), chunk, &written, nullptr) != 0 && written == chunk;
    contents.remove_prefix(chunk);
  }
  ok = ok && ::FlushFileBuffers(file) != 0;
  ok = ::CloseHandle(file) != 0 && ok;
  return ok;
}

}  // namespace

namespace idle {

HANDLE Win32System::FindFirstFileA(const char* file_name, FindData* find_data) {
  WIN32_FIND_DATAA data;
  ::HANDLE find = ::FindFirstFileA(file_name, &data);
  if (!IsInvalid(find)) FromFindData(data, find_data);
  return FromHandle(find);
}

BOOL Win32System::FindNextFileA(HANDLE find, FindData* find_data) {
  WIN32_FIND_DATAA data;
  if (!::FindNextFileA(ToHandle(find), &data)) return 0;
  FromFindData(data, find_data);
  return 1;
}

BOOL Win32System::FindClose(HANDLE find) { return ::FindClose(ToHandle(find)); }

DWORD Win32System::GetFileAttributesA(const char* file_name) {
  return ::GetFileAttributesA(file_name);
}

BOOL Win32System::SetFileAttributesA(const char* file_name, DWORD attributes) {
  return ::SetFileAttributesA(file_name, attributes);
}

BOOL Win32System::ReadWholeFileA(const char* file_name, std::string* contents) {
  contents->clear();
  ::HANDLE file = ::CreateFileA(file_name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (IsInvalid(file)) return 0;
  std::string bytes;
  char chunk[65536];
  bool ok = true;
  for (;;) {
    ::DWORD got = 0;
    if (!::ReadFile(file, chunk, sizeof chunk, &got, nullptr)) {
      ok = false;
      break;
    }
    if (got == 0) break;
    bytes.append(chunk, got);
  }
  ::CloseHandle(file);
  if (!ok) return 0;
  *contents = std::move(bytes);
  return 1;
}

BOOL Win32System::ReplaceWholeFileA(const char* file_name, std::string_view contents) {
  std::string path = file_name;
  ::DWORD attributes;
  if (!MaySave(path, &attributes)) return 0;
  std::string temp = NewFileBeside(path);
  if (temp.empty()) return 0;
  if (!WriteNewFile(temp, contents)) {
    ::DeleteFileA(temp.c_str());
    return 0;
  }
  return PutInPlace(temp, path, attributes) ? 1 : 0;
}

DWORD Win32System::GetPrivateProfileStringA(const char* app_name, const char* key_name,
                                            const char* default_value, char* returned, DWORD size,
                                            const char* file_name) {
  return ::GetPrivateProfileStringA(app_name, key_name, default_value, returned, size, file_name);
}

// The profile function edits a copy beside the file, which then replaces it.
BOOL Win32System::WritePrivateProfileStringA(const char* app_name, const char* key_name,
                                             const char* value, const char* file_name) {
  if (app_name == nullptr || file_name == nullptr) {
    return ::WritePrivateProfileStringA(app_name, key_name, value, file_name);
  }
  std::string path = ProfilePath(file_name);
  ::DWORD attributes;
  if (!MaySave(path, &attributes)) return 0;
  std::string temp = NewFileBeside(path);
  if (temp.empty()) return 0;
  bool ok = attributes == kInvalidAttributes || ::CopyFileA(path.c_str(), temp.c_str(), FALSE) != 0;
  ok = ok && ::WritePrivateProfileStringA(app_name, key_name, value, temp.c_str()) != 0;
  ::WritePrivateProfileStringA(nullptr, nullptr, nullptr, temp.c_str());  // flush its cache
  if (!ok) {
    ::DeleteFileA(temp.c_str());
    return 0;
  }
  return PutInPlace(temp, path, attributes) ? 1 : 0;
}

BOOL Win32System::sndPlaySoundA(const char* sound, UINT flags) {
  return ::sndPlaySoundA(sound, flags);
}

MCIERROR Win32System::mciSendStringA(const char* command, char* return_string, UINT return_length,
                                     Hwnd callback) {
  return ::mciSendStringA(command, return_string, return_length, ToHwnd(callback));
}

}  // namespace idle
