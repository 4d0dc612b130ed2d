// libFuzzer entry: every input is a scenario file for CheckScenarioFileProperties; a property
// that fails stops the run with its description.

#include "idle/substitute/scenario_file_properties.h"
#include "idle/tools/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return idle::fuzz::CheckInput(data, size, idle::CheckScenarioFileProperties);
}
