// libFuzzer entry: every input is an edit of an INI text for CheckProfileProperties; a property
// that fails stops the run with its description.

#include "idle/platform/posix/profile_properties.h"
#include "idle/tools/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return idle::fuzz::CheckInput(data, size, idle::posix::CheckProfileProperties);
}
