// libFuzzer entry: every input is a list file's text and a list of items for
// CheckListFileProperties, which saves and loads them as real files in a folder of the run's own
// through the Linux backend; a property that fails stops the run with its description.

#include <string>
#include <string_view>

#include "idle/platform/system.h"
#include "idle/testing/real_system.h"
#include "idle/tools/fuzz_check.h"
#include "idle/util/files_properties.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static idle::posix::testing::TempFolder folder;
  static idle::RealSystem system;
  return idle::fuzz::CheckInput(data, size, [](std::string_view input) {
    return idle::CheckListFileProperties(input, folder.path());
  });
}
