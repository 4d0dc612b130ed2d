#include "idle/apps/substitute/substitute_process.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "idle/aol/core/wait.h"
#include "idle/platform/codepage.h"
#include "idle/substitute/record_lines.h"

// <windows.h> after ours, since it defines many of our names as macros.
// clang-format off
#include <windows.h>
#include "idle/platform/win32/convert_win32.h"
// clang-format on

namespace idle {
namespace {

// Keeps the trailing separator, so a file name can be appended directly. Without a separator, npos
// + 1 wraps to 0 and the folder is empty.
std::string ProgramFolder() {
  char path[MAX_PATH];
  const DWORD n = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path, n);
  return folder.substr(0, folder.find_last_of("\\/") + 1);
}

}  // namespace

SubstituteProcess::~SubstituteProcess() {
  Close(5);
  if (!record_path_.empty()) ::DeleteFileA(record_path_.c_str());
}

bool SubstituteProcess::Start(const std::string& scenario, const std::string& screen_name,
                              const std::string& exe) {
  char folder[MAX_PATH];
  char file[MAX_PATH];
  if (::GetTempPathA(MAX_PATH, folder) == 0 || ::GetTempFileNameA(folder, "sub", 0, file) == 0) {
    return false;
  }
  // GetTempFileNameA has already created the file, so its path is kept at once and the destructor
  // deletes it even after a failed start.
  record_path_ = file;
  // The command line is in the code page, as every text of the Windows "A" calls.
  std::string command = "\"" + (exe.empty() ? ProgramFolder() + "substitute.exe" : exe) +
                        "\" --scenario \"" + scenario + "\" --screen-name \"" +
                        Utf8ToAnsi(screen_name) + "\" --record \"" + record_path_ + "\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!::CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
    return false;
  }
  ::CloseHandle(process.hThread);
  process_ = process.hProcess;
  pid_ = process.dwProcessId;
  for (int i = 0; i < 400 && frame_ == 0; ++i) {
    const HWND frame = ::FindWindowA("AOL Frame25", nullptr);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(frame, &pid);
    // The class name alone could match another client's frame, so the process id must match too.
    if (frame != nullptr && pid == pid_) frame_ = win32::FromHwnd(frame);
    if (frame_ == 0) ::Sleep(50);
  }
  if (frame_ == 0) return false;
  ::WaitForInputIdle(process_, 5000);
  return true;
}

bool SubstituteProcess::Ended(double seconds, unsigned long* status) const {
  if (process_ == nullptr) return true;
  if (::WaitForSingleObject(process_, win32::Milliseconds(seconds)) != WAIT_OBJECT_0) return false;
  DWORD code = 0;
  ::GetExitCodeProcess(process_, &code);
  if (status != nullptr) *status = code;
  return true;
}

bool SubstituteProcess::Close(double seconds) {
  if (process_ == nullptr) return true;
  bool ended = Ended(0);
  if (!ended) {
    ::PostMessageA(win32::ToHwnd(frame_), WM_CLOSE, 0, 0);
    ended = Ended(seconds);
  }
  if (!ended) {
    ::TerminateProcess(process_, 99);
    ::WaitForSingleObject(process_, 5000);
  }
  ::CloseHandle(process_);
  // A null handle makes a later Close, such as the destructor's, return true at once.
  process_ = nullptr;
  return ended;
}

std::vector<ClientEvent> SubstituteProcess::Records() const {
  std::vector<ClientEvent> records;
  std::ifstream in(record_path_, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    // getline meets the end of the file only when the newline is missing; a finished last line
    // stops at its newline and is kept.
    if (in.eof()) break;  // a line still being written
    const std::optional<ClientEvent> record = ParseRecordLine(line);
    if (!record) ADD_FAILURE() << "not a record: " << line;
    if (record) records.push_back(*record);
  }
  return records;
}

std::vector<ClientEvent> SubstituteProcess::AwaitRecords(ClientEvent::Kind kind,
                                                         std::size_t count) const {
  std::vector<ClientEvent> found;
  WaitFor([&] {
    // Each try reads the whole file again, so records left from the try before would be counted
    // twice.
    found.clear();
    for (const ClientEvent& record : Records()) {
      if (record.kind == kind) found.push_back(record);
    }
    return found.size() >= count;
  });
  return found;
}

}  // namespace idle
