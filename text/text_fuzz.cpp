// libFuzzer entry: every input is taken apart by CheckTextProperties, which runs the text
// operations and decorations on it; a property that fails stops the run with its description.

#include "idle/text/text_properties.h"
#include "idle/tools/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return idle::fuzz::CheckInput(data, size, idle::CheckTextProperties);
}
