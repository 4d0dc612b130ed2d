#pragma once
// Test support: sound files made on the spot, a temporary folder, and the SDL disk audio driver
// that writes what is played to a file, so that a test can tell whether sound came out.

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace idle::posix::testing {

// A folder of its own under the system's temporary folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  // Writes a file of `bytes` named `name` in the folder and gives its path.
  std::string Make(const std::string& name, const std::string& bytes = "x") const;

 private:
  std::string path_;
};

// Whole-file helpers that bypass the code under test.
std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);
// The permission bits of a file (07777 of its mode).
unsigned FileMode(const std::string& path);

// A 16-bit mono wave file of a 440 Hz tone.
std::string ToneWave(double seconds);
// A one-note standard MIDI file (format 0) of half a second.
std::string OneNoteMidi();
// Writes a tone of `seconds` encoded as Ogg Vorbis or MP3 (by libsndfile); false when the
// encoder is missing.
bool WriteToneOgg(const std::string& path, double seconds);
bool WriteToneMp3(const std::string& path, double seconds);

// Points SDL's audio at the disk driver writing to `raw_path` (signed 16-bit samples), with
// 1 ms between buffers (some twenty times faster than real time). Holds for the next opening of the
// audio device.
void UseDiskAudio(const std::string& raw_path);
// True when the raw file holds a sample louder than the quietest hiss.
bool HasSound(const std::string& raw_path);

// While it lives, no file of this process may grow past `bytes`: a write beyond fails as on a
// full disk (SIGXFSZ is ignored meanwhile).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(unsigned long bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  unsigned long previous_soft_;
  void (*previous_handler_)(int);
};

// The user that code runs as where a test needs one without privilege: "nobody" when the tests
// run as root (as CI runs them, and root's writes no permission stops), otherwise the user who
// runs them.
struct TestUser {
  uid_t uid;
  gid_t gid;
  bool other_than_caller;  // true when it is not the user running the tests
};
TestUser UnprivilegedUser();

// Runs `body` in a child process that has become UnprivilegedUser(), and gives its result:
// false as well when the child could not become that user or did not end by itself.
bool RunAsUnprivilegedUser(const std::function<bool()>& body);

// Runs `body` in a child process that is killed (SIGXFSZ) when a file it writes grows past
// `bytes`, as a program killed part-way through a write. True when the child was killed so.
bool KilledWhileWriting(const std::function<void()>& body, unsigned long bytes);

// The names in a folder, sorted.
std::vector<std::string> FolderNames(const std::string& folder);

// The text of the file's "user.DOSATTRIB", or "" when it has none.
std::string DosAttrib(const std::string& path);
void SetDosAttrib(const std::string& path, const std::string& text);

// True when the folder's file system keeps user extended attributes.
bool KeepsUserXattrs(const std::string& folder);

}  // namespace idle::posix::testing
