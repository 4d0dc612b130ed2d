#include "idle/platform/posix/sdl_sound.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include "idle/platform/ascii.h"

namespace idle::posix {
namespace {

// Channel 0 is reserved, so 1 to 15 are left: fifteen wave devices can be open at once, and the
// next one gets kMciOutOfChannels.
constexpr int kChannels = 16;
constexpr int kWaveChannel = 0;  // sndPlaySoundA's; MCI devices take the others
constexpr UINT kSndLoop = 0x0008;
constexpr UINT kSndNoStop = 0x0010;
constexpr MCIERROR kMciFileNotFound = MCIERR_BASE + 19;
constexpr MCIERROR kMciOutOfChannels = MCIERR_BASE + 30;
constexpr MCIERROR kMciBadFlag = MCIERR_BASE + 3;  // an unrecognized keyword

// SDL_mixer calls its "finished" hooks from the audio thread without a context pointer; the
// waiting side watches this counter.
std::mutex finished_mutex;
std::condition_variable finished_signal;
// A count rather than a flag: each waiter compares it with the value it saw last, so several
// waiters need no reset and none can take the signal from another.
unsigned long long finished_count = 0;

void OnFinished() {
  {
    std::lock_guard<std::mutex> lock(finished_mutex);
    ++finished_count;
  }
  finished_signal.notify_all();
}
void OnChannelFinished(int) { OnFinished(); }

// The first General MIDI sound font of the system, for MIDI through FluidSynth.
void ChooseSoundFont() {
  // A sound font chosen through the environment wins over the list below.
  if (std::getenv("SDL_SOUNDFONTS") != nullptr) return;
  static const char* const kFonts[] = {
      "/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf2/FluidR3_GM.sf2",
      "/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf3/default-GM.sf3"};
  for (const char* font : kFonts) {
    struct stat st;
    if (stat(font, &st) == 0) {
      Mix_SetSoundFonts(font);
      return;
    }
  }
}

// The state of the one SdlSound that holds the audio device, or null.
void* audio_owner = nullptr;

// While it lives, what the process writes to standard error goes nowhere. The audio libraries
// below SDL (ALSA, JACK, PulseAudio) write screens of their own words there when they find no
// device, each in its own way; the device is opened with them quiet, and the program says what
// matters in a line of its own.
class QuietStandardError {
 public:
  QuietStandardError() {
    std::fflush(stderr);
    saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && nowhere >= 0) dup2(nowhere, STDERR_FILENO);
    if (nowhere >= 0) close(nowhere);
  }
  ~QuietStandardError() {
    std::fflush(stderr);
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_;
};

// The first time the device cannot be opened, one line says so; the sounds after fail quietly.
void SayNoSoundDevice(const std::string& why) {
  static bool said = false;
  if (said) return;
  said = true;
  std::fprintf(stderr, "idle: no sound device, so no sound plays (%s)\n", why.c_str());
}

// Decides by content, not by file extension: bytes 0-3 must be "RIFF" and bytes 8-11 "WAVE"; the
// size between them is not looked at. A file shorter than 12 bytes is no wave.
bool IsWaveFile(const std::string& path) {
  char head[12] = {};
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  std::size_t n = std::fread(head, 1, sizeof head, file);
  std::fclose(file);
  return n == sizeof head && std::memcmp(head, "RIFF", 4) == 0 &&
         std::memcmp(head + 8, "WAVE", 4) == 0;
}

// A wave file read into memory; nullptr for a file that is none. The mixer's own loader leaves
// the file's reader open when the file is empty, so the reader is opened and closed here.
Mix_Chunk* LoadWave(const char* path) {
  SDL_RWops* file = SDL_RWFromFile(path, "rb");
  if (file == nullptr) return nullptr;
  Mix_Chunk* chunk = Mix_LoadWAV_RW(file, 0);
  SDL_RWclose(file);
  return chunk;
}

}  // namespace

struct SdlSound::State {
  // Holds either a chunk with its channel or a music stream with channel -1, never both. The
  // pointers are owned but the struct copies freely, so Free must be called on the entry in the
  // map, once.
  struct Device {
    Mix_Chunk* chunk = nullptr;
    Mix_Music* music = nullptr;
    int channel = -1;
  };

  bool open = false;
  // The chunk last given to channel 0. The mixer plays straight from its memory, so it must
  // outlive the playback.
  Mix_Chunk* wave = nullptr;
  // Keyed by the path exactly as the command spelled it: two spellings of one file are two
  // devices.
  std::map<std::string, Device> devices;
  // May still name a device whose music has ended, so it is tested together with Mix_PlayingMusic.
  std::string music_device;  // the device whose music stream is loaded in the mixer

  bool Open() {
    if (open) return true;
    if (audio_owner != nullptr && audio_owner != this) return false;
    bool opened = false;
    std::string failure;
    {
      const QuietStandardError quiet;
      if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        failure = SDL_GetError();
      } else {
        ChooseSoundFont();
        Mix_Init(MIX_INIT_FLAC | MIX_INIT_MP3 | MIX_INIT_OGG | MIX_INIT_MID | MIX_INIT_OPUS);
        opened = Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0;
        if (!opened) {
          failure = Mix_GetError();
          Mix_Quit();
          SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
      }
    }
    if (!opened) {
      SayNoSoundDevice(failure.empty() ? "the audio library gives no reason" : failure);
      return false;
    }
    Mix_AllocateChannels(kChannels);
    Mix_ChannelFinished(OnChannelFinished);
    Mix_HookMusicFinished(OnFinished);
    audio_owner = this;
    open = true;
    return true;
  }

  // Playback stops before the chunks and streams are freed, and those are freed before the mixer
  // closes. Ownership is given up last, so another State can open the device only after this. Open
  // may be called again later.
  void Close() {
    if (!open) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [name, device] : devices) Free(device);
    devices.clear();
    music_device.clear();
    if (wave != nullptr) Mix_FreeChunk(wave);
    wave = nullptr;
    Mix_ChannelFinished(nullptr);
    Mix_HookMusicFinished(nullptr);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audio_owner = nullptr;
    open = false;
  }

  // Empties the entry but leaves it in the map; the caller erases it. Music is halted only if this
  // device's stream is the one playing, so closing an idle MIDI device does not cut off another.
  void Free(Device& device) {
    if (device.chunk != nullptr) {
      Mix_HaltChannel(device.channel);
      Mix_FreeChunk(device.chunk);
    }
    if (device.music != nullptr) {
      if (Mix_PlayingMusic() && IsMusicOf(device)) Mix_HaltMusic();
      Mix_FreeMusic(device.music);
    }
    device = Device{};
  }

  // Compares addresses, so `device` must be the map's own entry; a copy would never match. Map
  // entries do not move when others are added or erased.
  bool IsMusicOf(const Device& device) const {
    auto it = devices.find(music_device);
    return it != devices.end() && &it->second == &device;
  }

  // Takes the lowest channel that no open device holds: with 1 and 3 taken it gives 2. A device
  // holds its channel even after its sound has ended; music devices have -1 and take none.
  int FreeChannel() const {
    for (int channel = kWaveChannel + 1; channel < kChannels; ++channel) {
      bool taken = false;
      for (const auto& [name, device] : devices) taken = taken || device.channel == channel;
      if (!taken) return channel;
    }
    return -1;
  }

  // The mixer counts a paused channel as playing, hence the second test: stopped devices, which
  // are merely paused, count as quiet.
  bool Quiet() const {
    for (int channel = 0; channel < kChannels; ++channel) {
      if (Mix_Playing(channel) && !Mix_Paused(channel)) return false;
    }
    return !(Mix_PlayingMusic() && !Mix_PausedMusic());
  }

  bool DevicePlaying(const std::string& name) const {
    auto it = devices.find(name);
    if (it == devices.end()) return false;
    const Device& device = it->second;
    if (device.chunk != nullptr) return Mix_Playing(device.channel) && !Mix_Paused(device.channel);
    return music_device == name && Mix_PlayingMusic() && !Mix_PausedMusic();
  }

  // Gives whether `done` held within the limit. The count is read before `done` is asked: if it
  // reads 5 and a sound ends just after `done` said no, the count is 6 by the time of the wait,
  // which then returns at once instead of sleeping through the event. With a limit of 0 the state
  // is just polled.
  template <typename Done>
  bool WaitFor(Done done, double limit_seconds) {
    auto deadline = std::chrono::steady_clock::now() +
                    std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                        std::chrono::duration<double>(limit_seconds));
    for (;;) {
      unsigned long long seen;
      {
        std::lock_guard<std::mutex> lock(finished_mutex);
        seen = finished_count;
      }
      // The mixer's state is read without our lock held: its hooks take our lock while the
      // mixer holds its own.
      if (done()) return true;
      std::unique_lock<std::mutex> lock(finished_mutex);
      if (!finished_signal.wait_until(lock, deadline, [&] { return finished_count != seen; })) {
        lock.unlock();
        return done();
      }
    }
  }

  // A paused device goes on where it was, one that has ended starts from the beginning, and one
  // that is playing is left to play. With `wait` the call blocks until the device is silent, for a
  // day at most.
  MCIERROR Play(const std::string& name, bool wait) {
    auto it = devices.find(name);
    if (it == devices.end()) {
      MCIERROR error = OpenDevice(name);
      if (error != 0) return error;
      it = devices.find(name);
    }
    Device& device = it->second;
    if (device.chunk != nullptr) {
      if (Mix_Playing(device.channel)) {
        Mix_Resume(device.channel);
      } else if (Mix_PlayChannel(device.channel, device.chunk, 0) < 0) {
        return MCIERR_HARDWARE;
      }
    } else if (music_device == name && Mix_PlayingMusic()) {
      Mix_ResumeMusic();
    } else {
      // Starting this stream ends any other music, so the name changes hands only once the start
      // has succeeded.
      if (Mix_PlayMusic(device.music, 0) != 0) return MCIERR_HARDWARE;
      music_device = name;
    }
    if (wait) WaitFor([&] { return !DevicePlaying(name); }, 24 * 3600.0);
    return 0;
  }

  // The device enters the map only when it is fully loaded, so a failure leaves no entry behind. A
  // folder counts as not found.
  MCIERROR OpenDevice(const std::string& name) {
    struct stat st;
    if (stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return kMciFileNotFound;
    Device device;
    // A wave file is read into memory and gets a channel of its own, so that waves play side
    // by side. Everything else (MIDI, MP3, Ogg...) is streamed as the mixer's one music: it
    // starts at once however long it is, and a second one takes the place of the first.
    if (IsWaveFile(name)) {
      device.chunk = LoadWave(name.c_str());
      if (device.chunk == nullptr) return MCIERR_CANNOT_LOAD_DRIVER;
      device.channel = FreeChannel();
      if (device.channel < 0) {
        Mix_FreeChunk(device.chunk);
        return kMciOutOfChannels;
      }
    } else {
      device.music = Mix_LoadMUS(name.c_str());
      if (device.music == nullptr) return MCIERR_CANNOT_LOAD_DRIVER;
    }
    devices[name] = device;
    return 0;
  }

  // Stopping a device that has already ended changes nothing and still succeeds.
  MCIERROR Stop(const std::string& name) {
    auto it = devices.find(name);
    if (it == devices.end()) return MCIERR_INVALID_DEVICE_NAME;
    Device& device = it->second;
    // A stopped device keeps its place; "play" goes on from there.
    if (device.chunk != nullptr) {
      if (Mix_Playing(device.channel)) Mix_Pause(device.channel);
    } else if (music_device == name && Mix_PlayingMusic()) {
      Mix_PauseMusic();
    }
    return 0;
  }

  MCIERROR CloseDevice(const std::string& name) {
    if (ascii::EqualsNoCase(name, "all")) {
      for (auto& [device_name, device] : devices) Free(device);
      devices.clear();
      music_device.clear();
      return 0;
    }
    auto it = devices.find(name);
    if (it == devices.end()) return MCIERR_INVALID_DEVICE_NAME;
    // Free consults music_device to see whether this stream is playing, so the name is cleared
    // afterwards.
    Free(it->second);
    if (music_device == name) music_device.clear();
    devices.erase(it);
    return 0;
  }

  MCIERROR Status(const std::string& name, const std::vector<std::string>& words,
                  std::string* reply) {
    // The keyword is checked before the device, so a bad keyword on an unknown device reports the
    // keyword. Words after "mode" are ignored.
    if (words.size() < 3 || !ascii::EqualsNoCase(words[2], "mode")) return kMciBadFlag;
    auto it = devices.find(name);
    if (it == devices.end()) return MCIERR_INVALID_DEVICE_NAME;
    *reply = DevicePlaying(name) ? "playing" : "stopped";
    return 0;
  }
};

SdlSound::SdlSound() : state_(std::make_unique<State>()) {}

// Defined here because deleting the State needs its full definition, which the header does not
// have.
SdlSound::~SdlSound() { state_->Close(); }

// A null path stops the sound on channel 0 and leaves MCI devices playing. The new file is loaded
// before the old sound is halted, so a file that fails to load does not interrupt what plays.
BOOL SdlSound::PlaySound(const char* path, UINT flags) {
  if (!state_->Open()) return 0;
  if (path == nullptr) {
    Mix_HaltChannel(kWaveChannel);
    return 1;
  }
  if ((flags & kSndNoStop) != 0 && Mix_Playing(kWaveChannel)) return 0;
  // SND_NODEFAULT or not: there is no default sound to fall back on here.
  Mix_Chunk* chunk = LoadWave(path);
  if (chunk == nullptr) return 0;
  Mix_HaltChannel(kWaveChannel);
  if (state_->wave != nullptr) Mix_FreeChunk(state_->wave);
  state_->wave = chunk;
  // Looping needs SND_ASYNC too, since the blocking wait below would otherwise sit on a sound that
  // never ends.
  bool loop = (flags & kSndLoop) != 0 && (flags & SND_ASYNC) != 0;
  if (Mix_PlayChannel(kWaveChannel, chunk, loop ? -1 : 0) < 0) return 0;
  if ((flags & SND_ASYNC) == 0) {
    state_->WaitFor([] { return !Mix_Playing(kWaveChannel); }, 24 * 3600.0);
  }
  return 1;
}

// The words are checked before the device is opened, so a malformed command never touches the
// audio. An unquoted `play my song.mid` names the device "my" and fails on "song.mid" as an
// unknown flag.
MCIERROR SdlSound::Command(std::string_view command, std::string* reply) {
  std::vector<std::string> words = SplitMciCommand(command);
  if (words.empty()) return MCIERR_UNRECOGNIZED_COMMAND;
  const std::string verb = ascii::Lower(words[0]);
  if (verb != "play" && verb != "stop" && verb != "pause" && verb != "resume" && verb != "close" &&
      verb != "status") {
    return MCIERR_UNRECOGNIZED_COMMAND;
  }
  if (words.size() < 2) return MCIERR_MISSING_DEVICE_NAME;
  const std::string& name = words[1];
  bool wait = false;
  // "status" is left out because its third word is a keyword that Status checks itself. "wait" and
  // "notify" pass on the other verbs, but "wait" acts only on play and resume, and "notify" has no
  // effect.
  for (std::size_t i = 2; i < words.size() && verb != "status"; ++i) {
    const std::string flag = ascii::Lower(words[i]);
    if (flag == "wait") {
      wait = true;
    } else if (flag != "notify") {
      return kMciBadFlag;
    }
  }
  if (!state_->Open()) return MCIERR_HARDWARE;
  if (verb == "play") return state_->Play(name, wait);
  if (verb == "resume") {
    // Unlike "play", "resume" must not open a device, so an unknown name is refused before Play
    // can do so.
    if (state_->devices.count(name) == 0) return MCIERR_INVALID_DEVICE_NAME;
    return state_->Play(name, wait);
  }
  if (verb == "stop" || verb == "pause") return state_->Stop(name);
  if (verb == "close") return state_->CloseDevice(name);
  return state_->Status(name, words, reply);
}

bool SdlSound::WaitUntilQuiet(double limit_seconds) {
  // Audio that was never opened is quiet, and asking does not open it.
  if (!state_->open) return true;
  return state_->WaitFor([this] { return state_->Quiet(); }, limit_seconds);
}

void SdlSound::CloseAudio() { state_->Close(); }

}  // namespace idle::posix
