#pragma once
// Sound through SDL2_mixer: the wave sound of sndPlaySoundA on a channel of its own, and MCI
// devices named by file path, each on its own channel (wave, Ogg, MP3, FLAC) or as the one
// music stream (MIDI and what else only SDL_mixer's music decoders read). The audio device is
// opened at the first sound; without one nothing plays and the calls fail quietly. One
// SdlSound holds the audio at a time. It is built into the sound module (sdl_sound_module.cpp),
// which LoadedSound opens, and into the tests of this folder.

#include <memory>
#include <string>
#include <string_view>

#include "idle/platform/posix/sound_device.h"

namespace idle::posix {

class SdlSound final : public SoundDevice {
 public:
  SdlSound();
  ~SdlSound() override;
  SdlSound(const SdlSound&) = delete;
  SdlSound& operator=(const SdlSound&) = delete;

  BOOL PlaySound(const char* path, UINT flags) override;
  MCIERROR Command(std::string_view command, std::string* reply) override;
  bool WaitUntilQuiet(double limit_seconds) override;
  void CloseAudio() override;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace idle::posix
