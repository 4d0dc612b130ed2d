#include "idle/platform/sim/sim_processes.h"

#include <cstring>

namespace idle {
namespace {

constexpr std::uint64_t kFirstAddress = 0x00400000;
constexpr std::uint64_t kAddressLimit = 0x100000000;  // 4 GiB
constexpr std::uint64_t kPage = 0x1000;

}  // namespace

DWORD SimProcesses::AddProcess() {
  const DWORD id = next_process_id_;
  // Ids run 0x1000, 0x1008 and so on; the window table gives id + 4 as the thread id, which
  // therefore never equals another process's id.
  next_process_id_ += 8;
  processes_[id].next_address = kFirstAddress;
  return id;
}

SimProcesses::Process* SimProcesses::FindProcess(DWORD id) {
  auto it = processes_.find(id);
  return it == processes_.end() ? nullptr : &it->second;
}

SimProcesses::Region* SimProcesses::FindRange(Process& process, std::uint64_t address,
                                              std::size_t size, std::size_t* offset) {
  // Tested before the cast below, which would otherwise turn 0x100400000 into 0x00400000 and find
  // a region there.
  if (address >= kAddressLimit) return nullptr;
  // upper_bound gives the first region that starts above the address, so the one before it is the
  // only one that can hold it. With 32 bytes at 0x00400000, a read of 16 at 0x00400014 starts at
  // offset 20 and fails, as 36 > 32.
  auto it = process.regions.upper_bound(static_cast<std::uint32_t>(address));
  if (it == process.regions.begin()) return nullptr;
  --it;
  const std::uint64_t from = address - it->first;
  if (from + size > it->second.bytes.size()) return nullptr;
  *offset = static_cast<std::size_t>(from);
  return &it->second;
}

std::uint32_t SimProcesses::AllocateMemory(DWORD process_id, std::size_t size) {
  Process* process = FindProcess(process_id);
  if (process == nullptr || size == 0) return 0;
  // Rounds up to whole pages: 32 bytes take one page and, with the gap, move next_address by
  // 0x2000; 0x1001 bytes take two and move it by 0x3000. The region itself keeps the exact size,
  // so the rest of its last page is unreadable too.
  const std::uint64_t pages = (static_cast<std::uint64_t>(size) + kPage - 1) / kPage;
  const std::uint64_t base = process->next_address;
  // One unmapped page after each region, so that a read past its end fails.
  if (base + (pages + 1) * kPage > kAddressLimit) return 0;
  process->next_address = base + (pages + 1) * kPage;
  process->regions[static_cast<std::uint32_t>(base)].bytes.assign(size, 0);
  return static_cast<std::uint32_t>(base);
}

bool SimProcesses::WriteMemory(DWORD process_id, std::uint32_t address, const void* data,
                               std::size_t size) {
  Process* process = FindProcess(process_id);
  if (process == nullptr || (data == nullptr && size > 0)) return false;
  std::size_t offset = 0;
  Region* region = FindRange(*process, address, size, &offset);
  if (region == nullptr) return false;
  if (size > 0) std::memcpy(region->bytes.data() + offset, data, size);
  return true;
}

void SimProcesses::FreeMemory(DWORD process_id, std::uint32_t address) {
  // Only a region's base address frees it; an address inside it erases nothing. next_address stays
  // where it is, so the range is not reused.
  if (Process* process = FindProcess(process_id)) process->regions.erase(address);
}

HANDLE SimProcesses::OpenProcess(DWORD desired_access, BOOL inherit_handle, DWORD process_id) {
  // A refusal is looked up only here: handles opened before it go on reading.
  if (FindProcess(process_id) == nullptr || refused_.count(process_id) > 0) return 0;
  const HANDLE handle = next_handle_;
  next_handle_ += 4;
  handles_[handle] = ProcessHandle{process_id, desired_access};
  return handle;
}

BOOL SimProcesses::ReadProcessMemory(HANDLE process, std::uintptr_t base_address, void* buffer,
                                     std::size_t size, std::size_t* bytes_read) {
  // Cleared first, so that every failing return below reports 0 bytes.
  if (bytes_read != nullptr) *bytes_read = 0;
  auto handle = handles_.find(process);
  if (handle == handles_.end()) return 0;
  if ((handle->second.access & PROCESS_VM_READ) == 0) return 0;
  const DWORD process_id = handle->second.process_id;
  Process* target = FindProcess(process_id);
  if (target == nullptr) return 0;
  // Counted before the range is looked up, so a read of unmapped memory counts, while a bad handle
  // or a missing right has already returned uncounted. The copy keeps this call's number for the
  // listeners even if one of them reads again.
  const std::uint64_t reads = ++target->reads;
  BOOL result = 0;
  std::size_t offset = 0;
  if (buffer != nullptr || size == 0) {
    if (const Region* region = FindRange(*target, base_address, size, &offset)) {
      if (size > 0) std::memcpy(buffer, region->bytes.data() + offset, size);
      if (bytes_read != nullptr) *bytes_read = size;
      result = 1;
    }  // otherwise the buffer stays as it was
  }
  // The listeners may change the memory and the listeners: take them first, and touch no
  // region after them.
  const auto listeners = read_listeners_;
  for (const auto& [id, listener] : listeners) listener(process_id, reads);
  return result;
}

std::uint64_t SimProcesses::ReadsOf(DWORD process_id) const {
  auto it = processes_.find(process_id);
  return it == processes_.end() ? 0 : it->second.reads;
}

int SimProcesses::AddReadListener(ReadListener listener) {
  const int id = next_listener_++;
  read_listeners_[id] = std::move(listener);
  return id;
}

void SimProcesses::RemoveReadListener(int id) { read_listeners_.erase(id); }

void SimProcesses::RefuseOpening(DWORD process_id, bool refuse) {
  if (refuse) {
    refused_.insert(process_id);
  } else {
    refused_.erase(process_id);
  }
}

BOOL SimProcesses::CloseHandle(HANDLE handle) { return handles_.erase(handle) > 0 ? 1 : 0; }

}  // namespace idle
