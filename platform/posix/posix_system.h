#pragma once
// The System backend on Linux: real files, INI profiles kept in real files, and sound through
// SDL2_mixer, loaded at the first sound (loaded_sound.h). File attributes map as a Samba share maps
// them: read-only is a file without the owner's write permission; hidden, system and archive live
// in the extended attribute "user.DOSATTRIB" as "0x" and hexadecimal digits. A file without that
// attribute reads as archive. Where the file system keeps no extended attributes,
// SetFileAttributesA does nothing and fails. Paths are used as given: relative ones from the
// current directory.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "idle/platform/system.h"

namespace idle::posix {

class SoundDevice;

class PosixSystem final : public System {
 public:
  PosixSystem();
  ~PosixSystem() override;
  PosixSystem(const PosixSystem&) = delete;
  PosixSystem& operator=(const PosixSystem&) = delete;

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

  // Waits, at most `limit_seconds` of real time, until no sound is playing (a stopped MCI
  // device counts as quiet). True when quiet.
  bool WaitUntilQuiet(double limit_seconds);
  // Stops every sound and closes the audio device, so that all that was mixed has gone out;
  // the next sound opens it again.
  void CloseAudio();

 private:
  struct Search {
    std::vector<FindData> entries;
    std::size_t next = 0;
  };
  std::map<HANDLE, Search> searches_;
  HANDLE next_search_ = 1;
  std::unique_ptr<SoundDevice> sound_;
};

// True when `name` matches `pattern`, where "*" stands for any run of characters and "?" for
// one; "*.*" matches every name, as on Windows.
bool WildcardMatch(std::string_view pattern, std::string_view name);

}  // namespace idle::posix
