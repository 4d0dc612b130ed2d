// A thin forwarder to kernel32 and winmm. The one place that does more is the save: Windows
// writes a file in place, so a save writes a new file beside the old one and swaps it in with
// ReplaceFileA (which keeps the old file's attributes and security) only once it is whole. Where
// the folder refuses the new file, where the new file would give the old one another owner, or
// where the old one may be written but not replaced, it writes in place as Windows does.
// Our headers come first and <windows.h> last, since it defines many of our names as macros;
// the constants we need are taken before it.

#include "idle/platform/win32/system_win32.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "idle/platform/save_names.h"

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

#include "idle/platform/win32/convert_win32.h"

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

// The folder of a path, for the new file beside it, and the name in it.
std::string FolderOf(const std::string& path) {
  std::size_t cut = path.find_last_of("\\/:");
  if (cut == std::string::npos) return ".";
  if (path[cut] == ':') return path.substr(0, cut + 1);
  return cut == 0 ? path.substr(0, 1) : path.substr(0, cut);
}

std::string NameOf(const std::string& path) {
  std::size_t cut = path.find_last_of("\\/:");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string InFolder(const std::string& folder, const std::string& name) {
  const char last = folder.empty() ? '\\' : folder.back();
  if (last == '\\' || last == '/' || last == ':') return folder + name;
  return folder + "\\" + name;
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

std::uint32_t RandomPart() {
  static std::uint32_t counter = 0;
  LARGE_INTEGER ticks;
  ::QueryPerformanceCounter(&ticks);
  return static_cast<std::uint32_t>(ticks.QuadPart) ^
         static_cast<std::uint32_t>(::GetCurrentProcessId()) * 2654435761u ^ ++counter;
}

// Removes the new files that killed saves of `path` left. A running save keeps its new file
// open without sharing while it writes, so that it cannot be deleted meanwhile.
void RemoveLeftNewFiles(const std::string& path) {
  const std::string folder = FolderOf(path);
  const std::string name = NameOf(path);
  WIN32_FIND_DATAA data;
  ::HANDLE find = ::FindFirstFileA(InFolder(folder, ".*").c_str(), &data);
  if (IsInvalid(find)) return;
  std::vector<std::string> left;
  do {
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
        idle::IsSaveFileName(name, data.cFileName)) {
      left.push_back(InFolder(folder, data.cFileName));
    }
  } while (::FindNextFileA(find, &data));
  ::FindClose(find);
  for (const std::string& file : left) ::DeleteFileA(file.c_str());
}

// A new empty file beside `path`, named by SaveFileName, or "" when none can be made;
// `refused` tells whether the folder refused it.
std::string NewFileBeside(const std::string& path, bool* refused) {
  *refused = false;
  const std::string folder = FolderOf(path);
  const std::string name = NameOf(path);
  for (int attempt = 0; attempt < 16; ++attempt) {
    std::string temp = InFolder(folder, idle::SaveFileName(name, RandomPart()));
    ::HANDLE file = ::CreateFileA(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
    if (!IsInvalid(file)) {
      ::CloseHandle(file);
      return temp;
    }
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) continue;
    *refused = error == ERROR_ACCESS_DENIED;
    break;
  }
  return std::string();
}

// The owner of a file, as its security descriptor's bytes give it; empty where the file system
// keeps none (FAT) or it cannot be read.
std::vector<char> OwnerOf(const std::string& path) {
  DWORD needed = 0;
  ::GetFileSecurityA(path.c_str(), OWNER_SECURITY_INFORMATION, nullptr, 0, &needed);
  if (needed == 0) return {};
  std::vector<char> descriptor(needed);
  if (!::GetFileSecurityA(path.c_str(), OWNER_SECURITY_INFORMATION, descriptor.data(), needed,
                          &needed)) {
    return {};
  }
  PSID owner = nullptr;
  BOOL defaulted = FALSE;
  if (!::GetSecurityDescriptorOwner(descriptor.data(), &owner, &defaulted) || owner == nullptr ||
      !::IsValidSid(owner)) {
    return {};
  }
  const char* bytes = static_cast<const char*>(owner);
  return std::vector<char>(bytes, bytes + ::GetLengthSid(owner));
}

enum class Placed { kDone, kRefused, kFailed };

// Puts the whole new file in the place of `path`, keeping the attributes `path` had. kRefused:
// `path` may not be replaced (it may still be written), and is as it was.
Placed PutInPlace(const std::string& temp, const std::string& path, DWORD attributes) {
  bool ok;
  DWORD error = 0;
  if (attributes == kInvalidAttributes) {
    ok = ::MoveFileExA(temp.c_str(), path.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  } else {
    ok = ::ReplaceFileA(path.c_str(), temp.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                        nullptr, nullptr) != 0;
    if (ok) ::SetFileAttributesA(path.c_str(), attributes);
    if (!ok) error = ::GetLastError();
  }
  if (ok) return Placed::kDone;
  if (error == 0) error = ::GetLastError();
  ::DeleteFileA(temp.c_str());
  ::SetLastError(error);  // the reason of the failure, not of the clean-up
  return error == ERROR_ACCESS_DENIED || error == ERROR_UNABLE_TO_REMOVE_REPLACED ? Placed::kRefused
                                                                                  : Placed::kFailed;
}

// Writes the whole file, opened with `disposition`: TRUNCATE_EXISTING empties one that is
// there, CREATE_NEW makes one that is not.
bool WriteWholeFile(const std::string& path, DWORD disposition, std::string_view contents) {
  ::HANDLE file = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, disposition,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool ok = true;
  while (ok && !contents.empty()) {
    DWORD chunk = contents.size() > (1u << 20) ? (1u << 20) : static_cast<DWORD>(contents.size());
    DWORD written = 0;
    ok = ::WriteFile(file, contents.data(), chunk, &written, nullptr) != 0;
    if (ok && written != chunk) {
      ::SetLastError(ERROR_DISK_FULL);  // a short write says nothing of itself
      ok = false;
    }
    contents.remove_prefix(chunk);
  }
  ok = ok && ::FlushFileBuffers(file) != 0;
  const DWORD error = ::GetLastError();
  const bool closed = ::CloseHandle(file) != 0;
  if (!ok) ::SetLastError(error);  // why the write failed, whatever the close did
  return ok && closed;
}

// A save of `path`: `fill` gives the new file beside it its contents, and the new file takes
// the old one's place. Where that cannot be done without harm, `in_place` writes `path` itself.
idle::BOOL Save(const std::string& path, const std::function<bool(const std::string&)>& fill,
                const std::function<bool(bool exists)>& in_place) {
  DWORD attributes;
  if (!MaySave(path, &attributes)) {
    ::SetLastError(ERROR_ACCESS_DENIED);
    return 0;
  }
  const bool exists = attributes != kInvalidAttributes;
  RemoveLeftNewFiles(path);
  bool refused = false;
  const std::string temp = NewFileBeside(path, &refused);
  if (temp.empty()) return refused && in_place(exists) ? 1 : 0;
  if (!fill(temp)) {
    const DWORD error = ::GetLastError();
    ::DeleteFileA(temp.c_str());
    ::SetLastError(error);
    return 0;
  }
  if (exists && OwnerOf(temp) != OwnerOf(path)) {
    ::DeleteFileA(temp.c_str());
    return in_place(exists) ? 1 : 0;
  }
  switch (PutInPlace(temp, path, attributes)) {
    case Placed::kDone:
      return 1;
    case Placed::kRefused:
      return in_place(exists) ? 1 : 0;
    case Placed::kFailed:
      break;
  }
  return 0;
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
  const std::string path = file_name;
  return Save(
      path,
      [&](const std::string& temp) { return WriteWholeFile(temp, TRUNCATE_EXISTING, contents); },
      [&](bool exists) {
        return WriteWholeFile(path, exists ? TRUNCATE_EXISTING : CREATE_NEW, contents);
      });
}

DWORD Win32System::GetPrivateProfileStringA(const char* app_name, const char* key_name,
                                            const char* default_value, char* returned, DWORD size,
                                            const char* file_name) {
  return ::GetPrivateProfileStringA(app_name, key_name, default_value, returned, size, file_name);
}

// The profile function edits a copy beside the file, which then replaces it; where that cannot
// be done, it edits the file itself.
BOOL Win32System::WritePrivateProfileStringA(const char* app_name, const char* key_name,
                                             const char* value, const char* file_name) {
  if (app_name == nullptr || file_name == nullptr) {
    return ::WritePrivateProfileStringA(app_name, key_name, value, file_name);
  }
  const std::string path = ProfilePath(file_name);
  return Save(
      path,
      [&](const std::string& temp) {
        const bool copied = ::GetFileAttributesA(path.c_str()) == kInvalidAttributes ||
                            ::CopyFileA(path.c_str(), temp.c_str(), FALSE) != 0;
        const bool ok =
            copied && ::WritePrivateProfileStringA(app_name, key_name, value, temp.c_str()) != 0;
        ::WritePrivateProfileStringA(nullptr, nullptr, nullptr, temp.c_str());  // flush its cache
        return ok;
      },
      [&](bool) {
        return ::WritePrivateProfileStringA(app_name, key_name, value, path.c_str()) != 0;
      });
}

BOOL Win32System::sndPlaySoundA(const char* sound, UINT flags) {
  return ::sndPlaySoundA(sound, flags);
}

MCIERROR Win32System::mciSendStringA(const char* command, char* return_string, UINT return_length,
                                     Hwnd callback) {
  return ::mciSendStringA(command, return_string, return_length, ToHwnd(callback));
}

}  // namespace idle
