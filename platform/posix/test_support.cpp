/*
 * Makes the sound files, folders, limits and child processes that tests need, and reads back what
 * they leave. One sine generator feeds both the wave writer and the libsndfile encoders, so their
 * tones share rate and pitch. UseDiskAudio and HasSound are the two ends of one path: the first
 * sends the mixed sound to a raw file, the second looks for loud samples in it. Bodies that need
 * other rights or a deadly signal run in a forked child, whose wait status brings the result back
 * and leaves the test process unchanged.
 */
#include "idle/platform/posix/test_support.h"

#include <grp.h>
#include <pwd.h>
#include <sndfile.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <vector>

namespace idle::posix::testing {
namespace {

constexpr int kRate = 22050;

// The length is cut down to whole samples: 5 seconds give 110250, and 0 gives none.
std::vector<float> Tone(double seconds) {
  std::vector<float> samples(static_cast<std::size_t>(seconds * kRate));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // The product is already a double when `i` enters it. An integer `i / kRate` would be 0 for
    // the whole first second.
    samples[i] = 0.5f * static_cast<float>(std::sin(2 * std::numbers::pi * 440 * i / kRate));
  }
  return samples;
}

// Appends the lowest byte first: 22050 is 0x5622 and in four bytes becomes 22 56 00 00. `bytes`
// must be at most 4, the width of `value`.
void PutLe(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A refused format, a file that does not open and a short write all give false, so one check by
// the caller covers them.
bool WriteEncoded(const std::string& path, int format, double seconds) {
  SF_INFO info{};
  info.samplerate = kRate;
  info.channels = 1;
  info.format = format;
  if (!sf_format_check(&info)) return false;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (file == nullptr) return false;
  std::vector<float> samples = Tone(seconds);
  sf_count_t written =
      sf_write_float(file, samples.data(), static_cast<sf_count_t>(samples.size()));
  sf_close(file);
  return written == static_cast<sf_count_t>(samples.size());
}

}  // namespace

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "idle-files-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's, so it needs a writable buffer. Its result points
  // into `pattern` and is copied before that goes.
  path_ = mkdtemp(pattern.data());
}

TempFolder::~TempFolder() {
  // With an error code a failed removal is not thrown, which from a destructor would end the
  // program.
  std::error_code error;
  // Read-only files inside go too: removal needs write permission on the folder only.
  std::filesystem::remove_all(path_, error);
}

std::string TempFolder::Make(const std::string& name, const std::string& bytes) const {
  WriteBytes(*this / name, bytes);
  return *this / name;
}

// Follows symbolic links. A result of 0 means either that no bit is set or that stat failed.
unsigned FileMode(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return 0;
  return st.st_mode & 07777;
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  // The temporary stream closes at the end of the statement, so the bytes have left its buffer on
  // return. An existing file is replaced.
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string ToneWave(double seconds) {
  std::vector<float> samples = Tone(seconds);
  std::uint32_t data_size = static_cast<std::uint32_t>(samples.size() * 2);
  std::string out = "RIFF";
  // This size counts what follows it: 36 more header bytes and the data. Five seconds make 220500
  // data bytes, so 220536 here and a file of 220544.
  PutLe(out, 36 + data_size, 4);
  out += "WAVEfmt ";
  PutLe(out, 16, 4);
  PutLe(out, 1, 2);  // PCM
  PutLe(out, 1, 2);  // mono
  PutLe(out, kRate, 4);
  // Bytes a second, at two to a sample; then come the bytes of one mono frame and the bits of a
  // sample.
  PutLe(out, kRate * 2, 4);
  PutLe(out, 2, 2);
  PutLe(out, 16, 2);
  out += "data";
  PutLe(out, data_size, 4);
  for (float s : samples) {
    // Going through the signed type keeps negative samples in two's complement: -0.5 becomes
    // -16383, stored as 01 C0.
    PutLe(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(s * 32767)), 2);
  }
  return out;
}

std::string OneNoteMidi() {
  // Header: format 0, one track, 96 ticks to the quarter note (120 beats a minute).
  const unsigned char midi[] = {'M', 'T', 'h', 'd',  0,   0,   0, 6,    0,    0,  0, 1,
                                0,   96,  'M', 'T',  'r', 'k', 0, 0,    0,    12, 0, 0x90,
                                60,  100, 96,  0x80, 60,  0,   0, 0xFF, 0x2F, 0};
  // The size is passed because the data holds zero bytes; without it the string would end at the
  // first one.
  return std::string(reinterpret_cast<const char*>(midi), sizeof midi);
}

bool WriteToneOgg(const std::string& path, double seconds) {
  return WriteEncoded(path, SF_FORMAT_OGG | SF_FORMAT_VORBIS, seconds);
}

bool WriteToneMp3(const std::string& path, double seconds) {
  return WriteEncoded(path, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, seconds);
}

void UseDiskAudio(const std::string& raw_path) {
  // The final 1 replaces a value already set, so a test can move on to another raw file.
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", raw_path.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "1", 1);
}

bool HasSound(const std::string& raw_path) {
  std::string bytes = ReadBytes(raw_path);
  // An odd last byte is no whole sample and is skipped; an empty file never enters the loop.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    // Without the unsigned casts a low byte of 0x80 or more would be sign-extended and spoil the
    // high byte.
    auto sample = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[i]) |
                                            (static_cast<unsigned char>(bytes[i + 1]) << 8));
    if (sample > 256 || sample < -256) return true;
  }
  return false;
}

FileSizeLimit::FileSizeLimit(unsigned long bytes) {
  // Ignored before the limit drops, so that no write in between can kill the process.
  previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit;
  getrlimit(RLIMIT_FSIZE, &limit);
  previous_soft_ = limit.rlim_cur;
  // Only the soft limit changes. The hard one stays, which lets the destructor raise the soft
  // limit again without privilege.
  limit.rlim_cur = bytes;
  setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
  rlimit limit;
  getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = previous_soft_;
  // Lifted before the old handler returns, the reverse of the constructor. Both settings belong to
  // the process, so nested limits must end in reverse order.
  setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, previous_handler_);
}

TestUser UnprivilegedUser() {
  if (geteuid() != 0) return {getuid(), getgid(), false};
  if (const passwd* nobody = getpwnam("nobody")) return {nobody->pw_uid, nobody->pw_gid, true};
  return {65534, 65534, true};
}

namespace {

// Forks; the child runs `child` and ends with the status it gives. Gives the child's wait status,
// or -1 when there is no child.
int RunInChild(const std::function<int()>& child) {
  // Text still buffered here would be copied into the child and could be written twice.
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) return -1;
  // _exit skips the exit handlers and static destructors inherited from the test process, and also
  // leaves the child's own buffered output unwritten.
  if (pid == 0) _exit(child());
  int status = 0;
  // A signal can interrupt the wait while the child still runs, so only other errors give up.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return status;
}

}  // namespace

bool RunAsUnprivilegedUser(const std::function<bool()>& body) {
  const TestUser user = UnprivilegedUser();
  const int status = RunInChild([&] {
    // The user changes last: once root is given up, the process may no longer change its groups.
    if (user.other_than_caller &&
        (setgroups(0, nullptr) != 0 || setgid(user.gid) != 0 || setuid(user.uid) != 0)) {
      return 3;
    }
    return body() ? 0 : 1;
  });
  // -1 means there is no wait status to decode, so it is ruled out first.
  return status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool KilledWhileWriting(const std::function<void()>& body, unsigned long bytes) {
  const int status = RunInChild([&] {
    // The default action of SIGXFSZ dumps core, which this keeps from leaving a file behind.
    rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    // A child inherits an ignored signal, and then the write would merely fail.
    std::signal(SIGXFSZ, SIG_DFL);
    rlimit limit;
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
    body();
    return 0;
  });
  return status >= 0 && WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ;
}

std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  // The iterator promises no order, so sorting makes the result fit for comparison.
  std::sort(names.begin(), names.end());
  return names;
}

std::string DosAttrib(const std::string& path) {
  char text[64];
  ssize_t n = getxattr(path.c_str(), "user.DOSATTRIB", text, sizeof text);
  // The value carries no ending zero, so its length comes from `n`. One longer than the buffer
  // fails and reads as "".
  return n < 0 ? std::string() : std::string(text, static_cast<std::size_t>(n));
}

void SetDosAttrib(const std::string& path, const std::string& text) {
  setxattr(path.c_str(), "user.DOSATTRIB", text.data(), text.size(), 0);
}

bool KeepsUserXattrs(const std::string& folder) {
  std::string probe = folder + "/.xattr-probe";
  WriteBytes(probe, "");
  bool kept = setxattr(probe.c_str(), "user.probe", "1", 1, 0) == 0;
  // Removed again so that the probe does not appear in a later listing of the folder.
  std::filesystem::remove(probe);
  return kept;
}

}  // namespace idle::posix::testing
