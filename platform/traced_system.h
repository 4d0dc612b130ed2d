#pragma once
// The tracing backend of the file, profile and sound calls: a System around another that
// forwards each call to it unchanged and, once the call returns, writes its trace record
// (trace.h) while the trace is active and tells the call observers (call_watch.h) the path and
// whether the call failed. The call layer (system_api.h) puts one around its UTF-8 face of the
// installed system whenever the calls are watched; a record gives the size of a file's contents
// in the code page's bytes, as the file holds them.

#include <string>
#include <string_view>

#include "idle/platform/system.h"

namespace idle {

class TracedSystem final : public System {
 public:
  // `inner` must outlive this one.
  explicit TracedSystem(System* inner) : inner_(inner) {}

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

 private:
  System* inner_;
};

}  // namespace idle
