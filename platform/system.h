#pragma once
// The backend behind the file, profile and sound calls of system_api.h: files, INI profiles and
// SDL sound on Linux, the real kernel32 and winmm on Windows. It speaks the ANSI code page, as
// the real functions do; the call layer converts. Install one with ScopedSystem; without one
// every call does nothing and fails.

#include <string>
#include <string_view>

#include "idle/platform/installed.h"
#include "idle/platform/system_api.h"

namespace idle {

class System {
 public:
  virtual ~System() = default;
  virtual HANDLE FindFirstFileA(const char* file_name, FindData* find_data) = 0;
  virtual BOOL FindNextFileA(HANDLE find, FindData* find_data) = 0;
  virtual BOOL FindClose(HANDLE find) = 0;
  virtual DWORD GetFileAttributesA(const char* file_name) = 0;
  virtual BOOL SetFileAttributesA(const char* file_name, DWORD attributes) = 0;
  // The file's bytes as they stand.
  virtual BOOL ReadWholeFileA(const char* file_name, std::string* contents) = 0;
  // Writes the bytes beside the file and puts them in place when whole, or in place where that
  // cannot be done (see system_api.h). On failure SystemErrorText (system_error.h) says why.
  virtual BOOL ReplaceWholeFileA(const char* file_name, std::string_view contents) = 0;
  virtual DWORD GetPrivateProfileStringA(const char* app_name, const char* key_name,
                                         const char* default_value, char* returned, DWORD size,
                                         const char* file_name) = 0;
  virtual BOOL WritePrivateProfileStringA(const char* app_name, const char* key_name,
                                          const char* value, const char* file_name) = 0;
  virtual BOOL sndPlaySoundA(const char* sound, UINT flags) = 0;
  virtual MCIERROR mciSendStringA(const char* command, char* return_string, UINT return_length,
                                  Hwnd callback) = 0;
};

// The installed system, or null.
System* InstalledSystem();

// Installs `system` for its lifetime and puts the one before back afterwards.
class ScopedSystem : public ScopedInstall<System> {
 public:
  using ScopedInstall::ScopedInstall;
};

}  // namespace idle
