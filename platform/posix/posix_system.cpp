// Profiles and sound of PosixSystem; its files are in file_system.cpp.

#include "idle/platform/posix/posix_system.h"

#include <cstring>

#include "idle/platform/posix/loaded_sound.h"
#include "idle/platform/posix/profile.h"

namespace idle::posix {
namespace {

// Copies a list of names into the buffer, each ended by NUL and the list by a second NUL; a
// list that does not fit is cut to size - 2 bytes, as the platform cuts it.
DWORD CopyNames(const std::vector<std::string>& names, char* returned, DWORD size) {
  std::string list;
  for (const std::string& name : names) {
    list += name;
    list += '\0';
  }
  bool cut = list.size() + 1 > size;
  if (cut) {
    list.resize(size >= 2 ? size - 2 : 0);
    if (size >= 2) list += '\0';
  }
  std::memcpy(returned, list.data(), list.size());
  returned[list.size() < size ? list.size() : size - 1] = '\0';
  return static_cast<DWORD>(cut ? (size >= 2 ? size - 2 : 0) : list.size());
}

}  // namespace

PosixSystem::PosixSystem() : sound_(std::make_unique<LoadedSound>()) {}

PosixSystem::~PosixSystem() = default;

DWORD PosixSystem::GetPrivateProfileStringA(const char* app_name, const char* key_name,
                                            const char* default_value, char* returned, DWORD size,
                                            const char* file_name) {
  if (returned == nullptr || size == 0) return 0;
  std::string contents;
  if (file_name != nullptr) ReadWholeFileA(file_name, &contents);  // a missing file reads empty
  if (app_name == nullptr) return CopyNames(ProfileSections(contents), returned, size);
  if (key_name == nullptr) return CopyNames(ProfileKeys(contents, app_name), returned, size);
  std::optional<std::string> value = ProfileValue(contents, app_name, key_name);
  std::string text = value ? *value : std::string(default_value ? default_value : "");
  if (!value) {
    while (!text.empty() && text.back() == ' ') text.pop_back();  // as the platform does
  }
  std::size_t n = text.size() < size - 1 ? text.size() : size - 1;
  std::memcpy(returned, text.data(), n);
  returned[n] = '\0';
  return static_cast<DWORD>(n);
}

BOOL PosixSystem::WritePrivateProfileStringA(const char* app_name, const char* key_name,
                                             const char* value, const char* file_name) {
  if (app_name == nullptr || file_name == nullptr) return 0;
  std::string contents;
  bool existed = ReadWholeFileA(file_name, &contents) != 0;
  std::string edited = ProfileWithValue(contents, app_name, key_name, value);
  if (existed && edited == contents) return 1;
  if (!existed && edited.empty()) return 1;  // nothing to remove from a missing file
  return ReplaceWholeFileA(file_name, edited);
}

BOOL PosixSystem::sndPlaySoundA(const char* sound, UINT flags) {
  return sound_->PlaySound(sound, flags);
}

MCIERROR PosixSystem::mciSendStringA(const char* command, char* return_string, UINT return_length,
                                     Hwnd callback) {
  if (return_string != nullptr && return_length > 0) return_string[0] = '\0';
  if (command == nullptr) return MCIERR_UNRECOGNIZED_COMMAND;
  std::string reply;
  MCIERROR error = sound_->Command(command, &reply);
  if (return_string != nullptr && return_length > 0) {
    std::size_t n = reply.size() < return_length - 1 ? reply.size() : return_length - 1;
    std::memcpy(return_string, reply.data(), n);
    return_string[n] = '\0';
  }
  return error;
}

bool PosixSystem::WaitUntilQuiet(double limit_seconds) {
  return sound_->WaitUntilQuiet(limit_seconds);
}

void PosixSystem::CloseAudio() { sound_->CloseAudio(); }

}  // namespace idle::posix
