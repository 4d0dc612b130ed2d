#pragma once
// substitute.exe in a process of its own, as a test under Wine starts it in place of the real
// client: with a scenario, a screen name and a record file of its own, read as it is written.
// It is closed (its frame) and waited for when the object goes. Test support: failures to read
// the record are reported to GoogleTest.

#include <string>
#include <vector>

#include "idle/platform/types.h"
#include "idle/substitute/records.h"

namespace idle {

class SubstituteProcess {
 public:
  SubstituteProcess() = default;
  // Closes it as Close(5) does.
  ~SubstituteProcess();
  SubstituteProcess(const SubstituteProcess&) = delete;
  SubstituteProcess& operator=(const SubstituteProcess&) = delete;

  // Starts substitute.exe in `scenario` (a name of the program's scenarios or a scenario file's
  // path), signed on as `screen_name` (UTF-8), and waits for its frame; the first start of a
  // program under Wine may take a while. False when it shows none.
  // The program is `exe`, by default the one in this program's folder.
  bool Start(const std::string& scenario, const std::string& screen_name,
             const std::string& exe = "");

  Hwnd frame() const { return frame_; }
  unsigned long pid() const { return pid_; }

  // Whether it has ended, waiting up to `seconds`; its exit status then.
  bool Ended(double seconds, unsigned long* status = nullptr) const;
  // Closes its frame if it still runs and waits up to `seconds` for it to end. False when it
  // did not end (it is then ended by force).
  bool Close(double seconds);

  // What it has recorded so far, in order.
  std::vector<ClientEvent> Records() const;
  // The records of one kind, once there are `count` of them, or what there is when the wait
  // for the client runs out (WaitFor, on the installed pump).
  std::vector<ClientEvent> AwaitRecords(ClientEvent::Kind kind, std::size_t count) const;

 private:
  void* process_ = nullptr;
  unsigned long pid_ = 0;
  Hwnd frame_ = 0;
  std::string record_path_;
};

}  // namespace idle
