#pragma once
// Sound from the sound module, opened at the first call that needs it: the module holds SDL2_mixer
// and what it pulls in (some sixty libraries), which a program that never plays a sound does
// not load. Where the module cannot be opened, the program says so once on standard error and
// plays nothing: the calls fail as they do without an audio device.

#include <memory>
#include <string>
#include <string_view>

#include "idle/platform/posix/sound_device.h"

// The C name of the module's function that makes its SoundDevice.
#define IDLE_SOUND_MODULE_ENTRY idle_make_sound_device

namespace idle::posix {

class LoadedSound final : public SoundDevice {
 public:
  LoadedSound();
  ~LoadedSound() override;
  LoadedSound(const LoadedSound&) = delete;
  LoadedSound& operator=(const LoadedSound&) = delete;

  BOOL PlaySound(const char* path, UINT flags) override;
  MCIERROR Command(std::string_view command, std::string* reply) override;
  bool WaitUntilQuiet(double limit_seconds) override;
  void CloseAudio() override;

 private:
  // The module's device, opened at the first call; null when it cannot be had.
  SoundDevice* Device();

  bool tried_ = false;
  std::unique_ptr<SoundDevice> device_;
};

// The folder of the running program (/proc/self/exe), without its last slash; "" when it
// cannot be read.
std::string ProgramFolder();

// Where the module is looked for, in order: the library folder of an installed copy, as the
// install lays it out from the programs' folder (../lib/idle/); each folder of the program's run
// path ($ORIGIN its folder), where a program built against the installed package has the
// package's module folder; the module's bare name, which the dynamic loader looks for along
// LD_LIBRARY_PATH and its own folders; then where the build made it.
std::vector<std::string> SoundModulePaths();

}  // namespace idle::posix
