// libFuzzer entry: every input is a list file's text and a list of items for
// CheckListFileProperties, which saves and loads them as real files in a folder of the run's own
// through the Linux backend; a property that fails stops the run with its description.

#include <string>
#include <string_view>

#include "platform/system.h"
#include "testing/real_system.h"
#include "tools/fuzz_check.h"
#include "util/files_properties.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static idle::posix::testing::TempFolder folder;
  static idle::RealSystem system;
  return idle::fuzz::CheckInput(data, size, [](std::string_view input) {
    return idle::CheckListFileProperties(input, folder.path());
  });
}
