#pragma once
// One case of the soak: a seeded random scenario with random faults, one of the library's
// operations with random arguments against it on the virtual clock, and the checks that hold
// whatever the client does: every wait of the operation ends within its bound, nothing goes to
// the client once a wait has run out, and the operation ends.

#include <cstdint>
#include <string>
#include <vector>

namespace idle {
class System;
}

namespace idle::soak {

struct SoakSettings {
  double bound = 30;   // the operations' bound, seconds
  std::string folder;  // where the file operations' paths lead (a folder of the soak's own)
  System* system = nullptr;  // files, settings and sound, installed for each case
};

struct SoakCase {
  std::uint64_t seed = 0;
  std::string call;  // the operation and its arguments, as `idle call` takes them
  std::vector<std::string> findings;
  double seconds = 0;  // of the program's clock, the operation's run
};

SoakCase RunCase(std::uint64_t seed, const SoakSettings& settings);

}  // namespace idle::soak
