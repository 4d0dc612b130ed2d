#pragma once
// The processes of the simulated desktop: each has an id and memory that its owner allocates
// and writes, and that others read through a handle from OpenProcess with ReadProcessMemory.
// Addresses lie below 4 GiB and are never handed out again; an unmapped page follows each
// region, so that a read past its end fails.

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/api.h"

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

 private:
  struct Region {
    std::vector<std::uint8_t> bytes;
  };
  struct Process {
    std::map<std::uint32_t, Region> regions;  // by base address
    std::uint64_t next_address = 0;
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
};

}  // namespace idle
