#pragma once
// Sound through SDL2_mixer: the wave sound of sndPlaySoundA on a channel of its own, and MCI
// devices named by file path, each on its own channel (wave, Ogg, MP3, FLAC) or as the one
// music stream (MIDI and what else only SDL_mixer's music decoders read). The audio device is
// opened at the first sound; without one nothing plays and the calls fail quietly. One
// SdlSound holds the audio at a time.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system_api.h"

namespace idle::posix {

// An MCI command split into words: white space (blanks, tabs, line ends) separates them, and a
// word in double quotes holds it; the quotes are not part of the word.
std::vector<std::string> SplitMciCommand(std::string_view command);

class SdlSound {
 public:
  SdlSound();
  ~SdlSound();
  SdlSound(const SdlSound&) = delete;
  SdlSound& operator=(const SdlSound&) = delete;

  BOOL PlaySound(const char* path, UINT flags);
  // Understands play, stop, pause, resume, close and "status <device> mode"; "play" opens the
  // device by itself. `reply` receives the text a command gives back.
  MCIERROR Command(std::string_view command, std::string* reply);
  bool WaitUntilQuiet(double limit_seconds);
  void CloseAudio();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace idle::posix
