#include "idle/util/sound.h"

#include "idle/platform/api.h"
#include "idle/platform/system_api.h"
#include "idle/util/files.h"

namespace idle {
namespace {

// The path as the device name of an MCI command. MCI reads an unquoted name up to the first
// blank, so the path goes between double quotes; a path holding a quote cannot be named.
void SendMediaCommand(const char* verb, const std::string& path) {
  if (!FileExists(path) || path.find('"') != std::string::npos) return;
  std::string command = std::string(verb) + " \"" + path + "\"";
  mciSendStringA(command.c_str(), nullptr, 0, 0);
}

}  // namespace

void PlayWave(const std::string& path) {
  if (!FileExists(path)) return;
  sndPlaySoundA(path.c_str(), SND_ASYNC | SND_NODEFAULT);
}

void PlayMedia(const std::string& path) { SendMediaCommand("play", path); }

void StopMedia(const std::string& path) { SendMediaCommand("stop", path); }

}  // namespace idle
