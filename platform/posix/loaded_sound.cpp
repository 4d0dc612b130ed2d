#include "idle/platform/posix/loaded_sound.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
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

}  // namespace

std::string ProgramFolder() {
  std::string self(4096, '\0');
  const ssize_t n = readlink("/proc/self/exe", self.data(), self.size() - 1);
  if (n <= 0) return "";
  self.resize(static_cast<std::size_t>(n));
  const std::size_t slash = self.rfind('/');
  return slash == std::string::npos ? "" : self.substr(0, slash);
}

namespace {

// Whether `address` lies in one of the object's loaded segments.
bool InLoadedSegment(const dl_phdr_info& object, ElfW(Addr) address) {
  for (int i = 0; i < object.dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = object.dlpi_phdr[i];
    const ElfW(Addr) start = object.dlpi_addr + segment.p_vaddr;
    if (segment.p_type == PT_LOAD && address >= start && address - start < segment.p_memsz) {
      return true;
    }
  }
  return false;
}

// The program's run path as its dynamic section holds it (DT_RUNPATH, or DT_RPATH without
// one), or "".
std::string ProgramRunPath() {
  std::string run_path;
  // The first object dl_iterate_phdr hands over is the program itself.
  dl_iterate_phdr(
      [](dl_phdr_info* object, std::size_t, void* data) -> int {
        const ElfW(Dyn)* dynamic = nullptr;
        for (int i = 0; i < object->dlpi_phnum; ++i) {
          if (object->dlpi_phdr[i].p_type == PT_DYNAMIC) {
            dynamic = reinterpret_cast<const ElfW(Dyn)*>(object->dlpi_addr +
                                                         object->dlpi_phdr[i].p_vaddr);
          }
        }
        if (dynamic == nullptr) return 1;
        ElfW(Addr) strings = 0;
        const ElfW(Dyn)* runpath = nullptr;
        const ElfW(Dyn)* rpath = nullptr;
        for (const ElfW(Dyn)* entry = dynamic; entry->d_tag != DT_NULL; ++entry) {
          if (entry->d_tag == DT_STRTAB) strings = entry->d_un.d_ptr;
          if (entry->d_tag == DT_RUNPATH) runpath = entry;
          if (entry->d_tag == DT_RPATH) rpath = entry;
        }
        const ElfW(Dyn)* path = runpath != nullptr ? runpath : rpath;
        // The loader may have moved the string table's address by the load offset in place,
        // or not: the right one lies in a loaded segment.
        if (!InLoadedSegment(*object, strings)) strings += object->dlpi_addr;
        if (path != nullptr && InLoadedSegment(*object, strings)) {
          *static_cast<std::string*>(data) =
              reinterpret_cast<const char*>(strings) + path->d_un.d_val;
        }
        return 1;
      },
      &run_path);
  return run_path;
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
  // The loader searches the run path for a module opened by its bare name only when the call
  // comes from the program itself; a sanitizer's dlopen calls it from its own library, whose
  // run path is another. The folders are tried by their full paths here.
  std::string run_path = ProgramRunPath();
  for (std::size_t start = 0; start <= run_path.size();) {
    std::size_t end = run_path.find(':', start);
    if (end == std::string::npos) end = run_path.size();
    std::string dir = run_path.substr(start, end - start);
    for (const char* origin : {"${ORIGIN}", "$ORIGIN"}) {
      if (dir.compare(0, std::strlen(origin), origin) == 0) {
        dir = folder + dir.substr(std::strlen(origin));
      }
    }
    if (!dir.empty()) paths.push_back(dir + "/" + kModuleFile);
    start = end + 1;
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
