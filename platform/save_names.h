#pragma once
// The names of the new files that a save writes beside its target before it puts them in
// place. A save that is killed part-way leaves its new file behind; a later save of the same
// target recognises such a file by its name alone and removes it. The name is hidden (it starts
// with a dot), begins with the target's name and ends in ".idle-save-" and sixteen hexadecimal
// digits: eight at random and eight of a check over the target's name and those eight, so that a
// file that merely looks like one (named by hand, or left for another target) does not pass.
// Names are bytes, as the file system keeps them; none is longer than kMaxSaveNameLength.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace idle {

// The longest name a folder takes on the systems we run on.
inline constexpr std::size_t kMaxSaveNameLength = 255;

// A name for a new file beside the file named `target_name` (a name, not a path). Where the
// target's name is long, only its beginning is kept, so that the name stays within the limit.
std::string SaveFileName(std::string_view target_name, std::uint32_t random);

// True when `name` is what SaveFileName gives for `target_name` with some random part.
bool IsSaveFileName(std::string_view target_name, std::string_view name);

}  // namespace idle
