#include "platform/posix/loaded_sound.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

namespace idle::posix {
namespace {

#define IDLE_STRINGIFY_NAME(name) #name
#define IDLE_NAME_OF(name) IDLE_STRINGIFY_NAME(name)

constexpr const char* kModuleFile = "libidle_sdl_sound.so";

// The module's folder from the programs' folder in an installed copy, as the install lays it
// out (GNUInstallDirs: bin/ and lib/idle/ by default).
#ifndef IDLE_SOUND_MODULE_FROM_PROGRAMS
#define IDLE_SOUND_MODULE_FROM_PROGRAMS "../lib/idle"
#endif

std::string ProgramFolder() {
  std::string self(4096, '\0');
  const ssize_t n = readlink("/proc/self/exe", self.data(), self.size() - 1);
  if (n <= 0) return "";
  self.resize(static_cast<std::size_t>(n));
  const std::size_t slash = self.rfind('/');
  return slash == std::string::npos ? "" : self.substr(0, slash);
}

using Entry = SoundDevice* (*)();

// The module's entry, the module opened at the first call; null, said once, when it cannot be
// opened. The module stays open for the process: its devices' threads and the mixer's hooks
// must not outlive its code.
Entry ModuleEntry() {
  static const Entry entry = []() -> Entry {
    std::string reasons;
    for (const std::string& path : SoundModulePaths()) {
      void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (module == nullptr) {
        if (reasons.empty()) reasons = dlerror();
        continue;
      }
      const auto found =
          reinterpret_cast<Entry>(dlsym(module, IDLE_NAME_OF(IDLE_SOUND_MODULE_ENTRY)));
      if (found != nullptr) return found;
      reasons = path + " has no sound device";
    }
    std::fprintf(stderr, "idle: no sound: the sound module cannot be loaded (%s)\n",
                 reasons.c_str());
    return nullptr;
  }();
  return entry;
}

}  // namespace

std::vector<std::string> SoundModulePaths() {
  std::vector<std::string> paths;
  const std::string folder = ProgramFolder();
  if (!folder.empty()) {
    paths.push_back(folder + "/" IDLE_SOUND_MODULE_FROM_PROGRAMS "/" + std::string(kModuleFile));
  }
  paths.push_back(kModuleFile);
#ifdef IDLE_SOUND_MODULE_BUILT_AT
  paths.push_back(IDLE_SOUND_MODULE_BUILT_AT);
#endif
  return paths;
}

LoadedSound::LoadedSound() = default;

LoadedSound::~LoadedSound() = default;

SoundDevice* LoadedSound::Device() {
  if (!tried_) {
    tried_ = true;
    if (const Entry entry = ModuleEntry()) device_.reset(entry());
  }
  return device_.get();
}

BOOL LoadedSound::PlaySound(const char* path, UINT flags) {
  SoundDevice* device = Device();
  return device != nullptr ? device->PlaySound(path, flags) : 0;
}

MCIERROR LoadedSound::Command(std::string_view command, std::string* reply) {
  SoundDevice* device = Device();
  return device != nullptr ? device->Command(command, reply) : MCIERR_HARDWARE;
}

bool LoadedSound::WaitUntilQuiet(double limit_seconds) {
  // Nothing plays before the first sound: no need to load the module to know it is quiet.
  return device_ == nullptr || device_->WaitUntilQuiet(limit_seconds);
}

void LoadedSound::CloseAudio() {
  if (device_ != nullptr) device_->CloseAudio();
}

}  // namespace idle::posix
