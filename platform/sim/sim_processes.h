#pragma once
// The processes of the simulated desktop: each has an id and memory that its owner allocates
// and writes, and that others read through a handle from OpenProcess with ReadProcessMemory.
// Addresses lie below 4 GiB and are never handed out again; an unmapped page follows each
// region, so that a read past its end fails.
//
// The desktop's own side, which no process sees: the handles open now, the reads of each
// process's memory so far with listeners that hear of each one after it, and processes that
// refuse to be opened (as the system refuses a program without the rights).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "idle/platform/api.h"

namespace idle {

class SimProcesses {
 public:
  // A new process with empty memory; gives its id.
  DWORD AddProcess();

  // The owner's side, as the host face gives it: 0 or false on failure.
  std::uint32_t AllocateMemory(DWORD process_id, std::size_t size);
  bool WriteMemory(DWORD process_id, std::uint32_t address, const void* data, std::size_t size);
  void FreeMemory(DWORD process_id, std::uint32_t address);

  // The readers' side, as the platform calls.
  HANDLE OpenProcess(DWORD desired_access, BOOL inherit_handle, DWORD process_id);
  BOOL ReadProcessMemory(HANDLE process, std::uintptr_t base_address, void* buffer,
                         std::size_t size, std::size_t* bytes_read);
  BOOL CloseHandle(HANDLE handle);

  // The desktop's side.
  std::size_t OpenHandles() const { return handles_.size(); }
  // ReadProcessMemory calls through handles of this process that may read, whether the read
  // succeeded or failed.
  std::uint64_t ReadsOf(DWORD process_id) const;
  // Heard after each of those calls, with the process read and its count of reads; a
  // listener may change the process's memory (its owner's doing, between two of the reader's
  // reads).
  using ReadListener = std::function<void(DWORD process_id, std::uint64_t reads)>;
  int AddReadListener(ReadListener listener);
  void RemoveReadListener(int id);
  // From now on OpenProcess gives 0 for this process (true), or opens it again (false).
  void RefuseOpening(DWORD process_id, bool refuse);

 private:
  struct Region {
    std::vector<std::uint8_t> bytes;
  };
  struct Process {
    std::map<std::uint32_t, Region> regions;  // by base address
    std::uint64_t next_address = 0;
    std::uint64_t reads = 0;
  };
  struct ProcessHandle {
    DWORD process_id = 0;
    DWORD access = 0;
  };

  Process* FindProcess(DWORD id);
  // The region that holds all of [address, address + size), and the offset in it; null if none.
  Region* FindRange(Process& process, std::uint64_t address, std::size_t size, std::size_t* offset);

  std::map<DWORD, Process> processes_;
  DWORD next_process_id_ = 0x1000;
  std::map<HANDLE, ProcessHandle> handles_;
  HANDLE next_handle_ = 0x100;
  std::set<DWORD> refused_;
  std::map<int, ReadListener> read_listeners_;
  int next_listener_ = 1;
};

}  // namespace idle
