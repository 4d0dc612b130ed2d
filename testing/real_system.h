#pragma once
// The machine's own files, INI settings and sound as the platform's system for a test's,
// benchmark's or fuzz target's scope (on Linux the real file layer and the SDL sound of
// platform/posix), with the helpers that make files and sounds on the spot and look at them
// past the code under test: temporary folders, whole-file reads and writes, tone and MIDI
// files, disk audio, size limits, an unprivileged user (posix::testing).

#include <memory>

#include "idle/platform/posix/test_support.h"  // IWYU pragma: export
#include "idle/platform/system.h"

namespace idle {

namespace posix {
class PosixSystem;
}  // namespace posix

class RealSystem {
 public:
  // Installs the real system until it is gone.
  RealSystem();
  ~RealSystem();
  RealSystem(const RealSystem&) = delete;
  RealSystem& operator=(const RealSystem&) = delete;

  // Waits, at most `limit_seconds` of real time, until no sound is playing (a stopped MCI
  // device counts as quiet). True when quiet.
  bool WaitUntilQuiet(double limit_seconds);
  // Stops every sound and closes the audio device, so that all that was mixed has gone out;
  // the next sound opens it again.
  void CloseAudio();

 private:
  std::unique_ptr<posix::PosixSystem> system_;
  ScopedSystem installed_;  // ends before the system goes
};

}  // namespace idle
