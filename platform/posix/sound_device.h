#pragma once
// The sound behind sndPlaySoundA and mciSendStringA on Linux, as PosixSystem uses it: the wave
// sound of sndPlaySoundA and the MCI devices' commands. SdlSound plays through SDL2_mixer;
// LoadedSound opens it from the sound module at the first sound, so that a program that plays
// nothing never loads the audio libraries.

#include <string>
#include <string_view>
#include <vector>

#include "idle/platform/system_api.h"

namespace idle::posix {

class SoundDevice {
 public:
  virtual ~SoundDevice() = default;
  virtual BOOL PlaySound(const char* path, UINT flags) = 0;
  // Understands play, stop, pause, resume, close and "status <device> mode"; "play" opens the
  // device by itself. `reply` receives the text a command gives back.
  virtual MCIERROR Command(std::string_view command, std::string* reply) = 0;
  // Waits, at most `limit_seconds` of real time, until no sound is playing. True when quiet.
  virtual bool WaitUntilQuiet(double limit_seconds) = 0;
  virtual void CloseAudio() = 0;
};

// An MCI command split into words: white space (blanks, tabs, line ends) separates them, and a
// word in double quotes holds it; the quotes are not part of the word.
std::vector<std::string> SplitMciCommand(std::string_view command);

}  // namespace idle::posix
