#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "idle/platform/api.h"
#include "idle/platform/sim/sim_desktop.h"
#include "idle/platform/sim/sim_test_windows.h"

namespace idle {
namespace {

// A desktop installed for the test.
class SimProcessesTest : public ::testing::Test {
 protected:
  SimDesktop desktop_;
  // Destroyed before desktop_, which it points to, because it is declared after it.
  ScopedDesktop installed_{&desktop_};
};

TEST_F(SimProcessesTest, ProcessMemoryReadsOnlyMappedRanges) {
  const std::uint32_t base = desktop_.AllocateMemory(32);
  ASSERT_NE(base, 0u);
  const char name[] = "Ann";
  // sizeof name is 4 with the terminator, so this fills offsets 6 to 9; the write below would need
  // offsets 30 to 33 of 32.
  ASSERT_TRUE(desktop_.WriteMemory(base + 6, name, sizeof name));
  EXPECT_FALSE(desktop_.WriteMemory(base + 30, name, sizeof name)) << "past the region's end";

  const Hwnd list = desktop_.NewWindow(Spec("_AOL_Listbox"));
  DWORD pid = 0;
  EXPECT_NE(GetWindowThreadProcessId(list, &pid), 0u);
  EXPECT_EQ(pid, desktop_.ProcessId());
  // 0xF0010 contains the PROCESS_VM_READ bit, 0x0010, which is all that the read checks.
  const HANDLE process = OpenProcess(0xF0010, 0, pid);
  ASSERT_NE(process, 0u);

  std::array<char, 16> buffer{};
  // Starts at a value no read here gives, so that the call is seen to set it.
  std::size_t read = 99;
  EXPECT_TRUE(ReadProcessMemory(process, base + 6, buffer.data(), 4, &read));
  EXPECT_STREQ(buffer.data(), "Ann");
  EXPECT_EQ(read, 4u);

  struct Case {
    const char* name;
    std::uintptr_t address;
    std::size_t size;
  };
  // From offset 20, 16 bytes end at 36, past 32; offset 32 is the first byte outside. The last
  // address equals base in its low 32 bits, so it would succeed if it were cut to 32 bits.
  for (const Case& c :
       {Case{"before any region", 0x1000, 4}, Case{"address 0", 0, 4},
        Case{"running past the end", base + 20, 16}, Case{"just after the end", base + 32, 1},
        Case{"above 4 GiB", 0x100000000ull + base, 4}}) {
    std::array<char, 16> untouched;
    untouched.fill('z');
    read = 99;
    EXPECT_FALSE(ReadProcessMemory(process, c.address, untouched.data(), c.size, &read)) << c.name;
    EXPECT_EQ(read, 0u) << c.name;
    EXPECT_EQ(untouched[0], 'z') << c.name;
  }

  Host& other = desktop_.NewProcess();
  EXPECT_NE(other.ProcessId(), pid);
  const HANDLE other_process = OpenProcess(PROCESS_VM_READ, 0, other.ProcessId());
  // The new process has allocated nothing, so an address that is mapped in the first one fails
  // here.
  EXPECT_FALSE(ReadProcessMemory(other_process, base + 6, buffer.data(), 4, nullptr))
      << "each process has its own memory";
  const HANDLE no_read_right = OpenProcess(PROCESS_QUERY_INFORMATION, 0, pid);
  EXPECT_FALSE(ReadProcessMemory(no_read_right, base, buffer.data(), 4, nullptr));

  EXPECT_TRUE(CloseHandle(process));
  EXPECT_FALSE(CloseHandle(process));
  // A closed handle fails like one that was never given, though the region is still mapped.
  EXPECT_FALSE(ReadProcessMemory(process, base + 6, buffer.data(), 4, nullptr));
  EXPECT_FALSE(ReadProcessMemory(0, base + 6, buffer.data(), 4, nullptr));
  EXPECT_EQ(OpenProcess(PROCESS_VM_READ, 0, 0), 0u);

  desktop_.FreeMemory(base);
  const HANDLE again = OpenProcess(PROCESS_VM_READ, 0, pid);
  EXPECT_FALSE(ReadProcessMemory(again, base + 6, buffer.data(), 4, nullptr)) << "freed";
  EXPECT_NE(desktop_.AllocateMemory(8), base) << "addresses are not handed out again";
}

TEST_F(SimProcessesTest, TheDesktopCountsOpenHandlesAndReadsAndMayRefuseAProcess) {
  const DWORD pid = desktop_.ProcessId();
  const std::uint32_t base = desktop_.AllocateMemory(8);
  std::vector<std::uint64_t> heard;
  const int listener = desktop_.AddReadListener([&](DWORD process_id, std::uint64_t reads) {
    EXPECT_EQ(process_id, pid);
    heard.push_back(reads);
    // Runs after the second read has copied its bytes, so that read still succeeds and the third
    // is the first to fail.
    if (reads == 2) desktop_.FreeMemory(base);  // the owner frees it between two reads
  });
  EXPECT_EQ(desktop_.OpenProcessHandles(), 0u);
  const HANDLE process = OpenProcess(0xF0010, 0, pid);
  const HANDLE second = OpenProcess(PROCESS_VM_READ, 0, pid);
  EXPECT_EQ(desktop_.OpenProcessHandles(), 2u);
  char bytes[4] = {};
  EXPECT_TRUE(ReadProcessMemory(process, base, bytes, 4, nullptr));
  EXPECT_TRUE(ReadProcessMemory(second, base, bytes, 4, nullptr));
  EXPECT_FALSE(ReadProcessMemory(process, base, bytes, 4, nullptr)) << "freed after the 2nd";
  EXPECT_FALSE(ReadProcessMemory(0x7777, base, bytes, 4, nullptr)) << "no handle: no read";
  // The third read failed but had a valid handle, so it was heard; the one through 0x7777 was not.
  EXPECT_EQ(heard, (std::vector<std::uint64_t>{1, 2, 3}));
  EXPECT_EQ(desktop_.MemoryReadsOf(pid), 3u);
  desktop_.RemoveReadListener(listener);
  ReadProcessMemory(process, base, bytes, 4, nullptr);
  EXPECT_EQ(heard.size(), 3u);
  // The region is gone and the listener removed, yet the failed read still raises the count to 4.
  EXPECT_EQ(desktop_.MemoryReadsOf(pid), 4u);
  CloseHandle(process);
  CloseHandle(second);
  EXPECT_EQ(desktop_.OpenProcessHandles(), 0u);

  desktop_.RefuseOpening(pid, true);
  EXPECT_EQ(OpenProcess(0xF0010, 0, pid), 0u);
  // A refused call leaves no handle behind to close.
  EXPECT_EQ(desktop_.OpenProcessHandles(), 0u);
  desktop_.RefuseOpening(pid, false);
  const HANDLE again = OpenProcess(0xF0010, 0, pid);
  EXPECT_NE(again, 0u);
  CloseHandle(again);
}

}  // namespace
}  // namespace idle
