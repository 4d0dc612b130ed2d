#pragma once
// The conformance table's windows on Windows, made with RegisterClassA and CreateWindowExA:
// the standard classes for controls, a plain class of ours (registered on first use) for the
// rest. The second process is this program started again with kOtherProcessFlag: it makes the
// scene (MakeOtherScene), writes its handles and address as one line to its standard output,
// and runs its windows until its top-level window is closed.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "idle/apps/conformance/window_maker.h"

namespace idle::conformance {

constexpr char kOtherProcessFlag[] = "--other-process";

class Win32Maker : public WindowMaker {
 public:
  // `program` is the path of this program, started again for the second process.
  explicit Win32Maker(std::string program);
  ~Win32Maker() override;
  Win32Maker(const Win32Maker&) = delete;
  Win32Maker& operator=(const Win32Maker&) = delete;

  Hwnd Make(const WindowRequest& request) override;
  void Destroy(Hwnd hwnd) override;
  bool SetMenuBar(Hwnd hwnd, const std::vector<MenuRequest>& menus) override;
  std::vector<Notification> TakeHeard(Hwnd hwnd) override;
  void Pump() override;
  DWORD ProcessId() override;
  std::uint64_t Allocate(std::string_view bytes) override;
  const OtherScene& Other() override;

 private:
  std::string program_;
  void* other_process_ = nullptr;  // the second process's handle, once started
  std::optional<OtherScene> other_;
};

// The second process's side: makes the scene, tells of it on the standard output and runs
// until its window is closed (or a few minutes have passed). Gives the process's exit status.
int RunOtherProcess();

}  // namespace idle::conformance
