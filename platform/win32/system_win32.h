#pragma once
// The real kernel32 and winmm functions behind the System interface: files, profiles and
// sound. Saves go to a new file beside the old one and replace it when whole.

#include "idle/platform/system.h"

namespace idle {

class Win32System final : public System {
 public:
  HANDLE FindFirstFileA(const char* file_name, FindData* find_data) override;
  BOOL FindNextFileA(HANDLE find, FindData* find_data) override;
  BOOL FindClose(HANDLE find) override;
  DWORD GetFileAttributesA(const char* file_name) override;
  BOOL SetFileAttributesA(const char* file_name, DWORD attributes) override;
  BOOL ReadWholeFileA(const char* file_name, std::string* contents) override;
  BOOL ReplaceWholeFileA(const char* file_name, std::string_view contents) override;
  DWORD GetPrivateProfileStringA(const char* app_name, const char* key_name,
                                 const char* default_value, char* returned, DWORD size,
                                 const char* file_name) override;
  BOOL WritePrivateProfileStringA(const char* app_name, const char* key_name, const char* value,
                                  const char* file_name) override;
  BOOL sndPlaySoundA(const char* sound, UINT flags) override;
  MCIERROR mciSendStringA(const char* command, char* return_string, UINT return_length,
                          Hwnd callback) override;
};

}  // namespace idle
