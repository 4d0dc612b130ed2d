/*
 * Maps memory for a stack, runs the work on a pthread there and joins it. Work, on the caller's
 * stack, carries the function in and any exception out. If the setup fails at some step, the work
 * runs on the calling thread instead.
 */
#include <limits.h>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <exception>

#include "idle/apps/idle/deep_stack.h"

namespace idle {
namespace {

struct Work {
  const std::function<void()>* work;
  std::exception_ptr thrown;
};

void* RunWork(void* arg) {
  Work* work = static_cast<Work*>(arg);
  try {
    (*work->work)();
  } catch (...) {
    // An exception that left the thread's start function would end the program.
    work->thrown = std::current_exception();
  }
  return nullptr;
}

}  // namespace

void RunWithStack(std::size_t bytes, const std::function<void()>& work) {
  const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  // Whole pages, with one more below as the guard that stops an overflow.
  const std::size_t usable =
      (std::max(bytes, static_cast<std::size_t>(PTHREAD_STACK_MIN)) + page - 1) / page * page;
  // With 4096-byte pages, 100000 bytes round up to 25 pages, 102400, and 106496 are mapped.
  const std::size_t mapped = usable + page;
  // Reserved, not committed: the pages take memory as the stack reaches them.
  void* const base = mmap(nullptr, mapped, PROT_READ | PROT_WRITE,
                          MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
  if (base == MAP_FAILED) {
    work();
    return;
  }
  Work run{&work, nullptr};
  pthread_attr_t attributes;
  bool started = false;
  pthread_t thread;
  if (mprotect(base, page, PROT_NONE) == 0 && pthread_attr_init(&attributes) == 0) {
    started = pthread_attr_setstack(&attributes, static_cast<char*>(base) + page, usable) == 0 &&
              pthread_create(&thread, &attributes, &RunWork, &run) == 0;
    pthread_attr_destroy(&attributes);
  }
  if (started) {
    pthread_join(thread, nullptr);
  } else {
    RunWork(&run);
  }
  // After the join, since the thread's stack lies here, and before the rethrow, which would skip
  // it.
  munmap(base, mapped);
  if (run.thrown) std::rethrow_exception(run.thrown);
}

}  // namespace idle
