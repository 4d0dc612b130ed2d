#pragma once
// Work that may nest deeply, run on a stack of its own: a thread whose stack reserves the bytes
// asked for, of which only what the work touches takes memory, and which the caller waits for.
// A rehearsal nests one handler for each step that comes while the ones before it wait, so its
// stack grows with its steps; this gives it room for all of them, whatever the process's own
// stack limit.

#include <cstddef>
#include <functional>

namespace idle {

// Runs `work` on a thread with a stack of `bytes` and returns when it has ended, with what it
// threw thrown again here. Where the system gives no such thread, `work` runs on this one.
void RunWithStack(std::size_t bytes, const std::function<void()>& work);

}  // namespace idle
