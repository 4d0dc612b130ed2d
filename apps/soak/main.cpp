// idle_soak: runs the library's operations against seeded random scenarios with random faults
// of the client, on the virtual clock, and prints every case whose checks fail, with the seed
// that makes it again. Exit status: 0 no findings, 1 findings, 2 a command line it cannot read,
// 3 a case that never returned.

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <set>
#include <string>

#include "idle/apps/operations/operations.h"
#include "idle/apps/soak/soak_case.h"
#include "idle/platform/posix/posix_system.h"

namespace {

constexpr char kUsage[] =
    "usage: idle_soak [--cases N] [--seed FIRST] [--case SEED] [--bound SECONDS] [--quiet] "
    "[--verbose]\n"
    "  runs N cases (default 1000) from seed FIRST (default 1), or the one case SEED,\n"
    "  with the operations' bound SECONDS (default 30)\n";

// The case that runs, for the alarm that catches one that never returns.
volatile std::sig_atomic_t running_seed = 0;
// alarm() counts real seconds, while the operations' waits run on the virtual clock. A case that
// loops without moving that clock never reaches its own give-up time, so only this limit ends it.
constexpr unsigned kCaseAlarmSeconds = 120;

// Leaves through _exit, so main never resumes and the temporary folder of the run stays on disk.
// The longest message is 65 characters (a 20-character number and a 3-digit limit), so it fits in
// `text` and n is also the count of bytes to write.
void OnAlarm(int) {
  char text[96];
  const int n =
      std::snprintf(text, sizeof text, "idle_soak: case %lld did not return within %u s\n",
                    static_cast<long long>(running_seed), kCaseAlarmSeconds);
  if (n > 0) (void)!write(2, text, static_cast<std::size_t>(n));
  _exit(3);
}

// The whole text has to be the number: "12x" stops at the x and fails, and an empty text fails
// because nothing was read. `out` is overwritten even on failure, so callers use it only after
// true.
bool ReadNumber(const char* text, unsigned long long& out) {
  char* end = nullptr;
  out = std::strtoull(text, &end, 10);
  return end != text && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
  unsigned long long cases = 1000;
  unsigned long long first = 1;
  unsigned long long bound = 30;
  bool quiet = false;
  bool verbose = false;  // each case's seed on standard error before it runs
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--quiet") {
      quiet = true;
      continue;
    }
    if (arg == "--verbose") {
      verbose = true;
      continue;
    }
    // An option that comes last, without its value, skips this branch and ends in the "cannot
    // read" message below.
    if ((arg == "--cases" || arg == "--seed" || arg == "--case" || arg == "--bound") &&
        i + 1 < argc) {
      unsigned long long value = 0;
      if (!ReadNumber(argv[++i], value)) {
        std::cerr << "idle_soak: " << arg << " takes a whole number\n" << kUsage;
        return 2;
      }
      if (arg == "--cases") cases = value;
      if (arg == "--seed") first = value;
      // Options apply in the order typed, so a later one overrides: "--case 7 --cases 3" runs
      // seeds 7, 8 and 9.
      if (arg == "--case") first = value, cases = 1;
      if (arg == "--bound") bound = value;
      continue;
    }
    std::cerr << "idle_soak: cannot read " << arg << "\n" << kUsage;
    return 2;
  }

  std::error_code error;
  // The process id keeps the folders of soaks running side by side apart, since each removes its
  // own at the end.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("idle-soak-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder, error);
  idle::soak::SoakSettings settings;
  settings.bound = static_cast<double>(bound);
  settings.folder = folder.string();
  // The last argument, 0, keeps a driver that the environment already names.
  setenv("SDL_AUDIODRIVER", "dummy", 0);  // the sound operations play into nothing
  idle::posix::PosixSystem system;
  settings.system = &system;

  std::signal(SIGALRM, OnAlarm);
  unsigned long long failed = 0;
  double seconds = 0;
  unsigned long long ran_out = 0;
  std::set<std::string> drawn;
  double overrun = 0;
  unsigned long long sent = 0;
  // The end is excluded: first 1 and cases 1000 run seeds 1 to 1000. With cases 0 nothing runs and
  // the exit status is 0.
  for (unsigned long long seed = first; seed < first + cases; ++seed) {
    // Set before the alarm starts, so that the handler names this case and not the one before.
    running_seed = static_cast<std::sig_atomic_t>(seed);
    if (verbose) std::cerr << "case " << seed << "\n" << std::flush;
    alarm(kCaseAlarmSeconds);
    const idle::soak::SoakCase result = idle::soak::RunCase(seed, settings);
    alarm(0);
    seconds += result.seconds;
    ran_out += result.ran_out ? 1 : 0;
    drawn.insert(result.operations.begin(), result.operations.end());
    overrun = std::max(overrun, result.overrun);
    sent += result.sent;
    if (!quiet && cases == 1) {
      std::cout << "case " << seed << ": " << result.call << " (" << result.faults << ")\n";
    }
    // `failed` counts cases, not findings: a case with three findings prints three lines and adds
    // one.
    if (result.findings.empty()) continue;
    ++failed;
    for (const std::string& finding : result.findings) {
      std::cout << "case " << seed << " (" << result.faults << "): " << finding << "\n";
    }
  }
  std::filesystem::remove_all(folder, error);
  std::cout << "idle_soak: " << cases << " cases from seed " << first << ", " << failed
            << " with findings; " << drawn.size() << " of the " << idle::AllOperations().size()
            << " operations drawn; " << ran_out << " ran out of waiting, " << sent
            << " messages sent, " << seconds << " s of the program's clock; a wait ran out at most "
            << overrun << " s past its bound\n";
  return failed == 0 ? 0 : 1;
}
