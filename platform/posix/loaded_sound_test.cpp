#include "idle/platform/posix/loaded_sound.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace idle::posix {
namespace {

// This test program is linked with a run path of two folders, the second under $ORIGIN
// (platform/posix/CMakeLists.txt). The module is looked for in each by its full path, in the
// run path's order, after the installed layout and before the bare name and the build's own.
TEST(SoundModulePaths, TakeTheProgramsRunPathFoldersInOrder) {
  const std::string folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  const std::vector<std::string> paths = SoundModulePaths();
  ASSERT_EQ(paths.size(), 5u);
  EXPECT_EQ(paths[0], folder + "/../lib/idle/libidle_sdl_sound.so");
  EXPECT_EQ(paths[1], "/idle-run-path-probe/libidle_sdl_sound.so");
  EXPECT_EQ(paths[2], folder + "/run-path-probe/libidle_sdl_sound.so");
  EXPECT_EQ(paths[3], "libidle_sdl_sound.so");
  EXPECT_EQ(std::filesystem::path(paths[4]).filename(), "libidle_sdl_sound.so");
  EXPECT_TRUE(std::filesystem::exists(paths[4])) << paths[4] << ": the build's own";
}

}  // namespace
}  // namespace idle::posix
