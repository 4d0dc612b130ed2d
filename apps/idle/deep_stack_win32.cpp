#include <exception>

#include "idle/apps/idle/deep_stack.h"

// clang-format off: <windows.h> last, since it defines many of our names as macros
#include <windows.h>
// clang-format on

namespace idle {
namespace {

struct Work {
  const std::function<void()>* work;
  std::exception_ptr thrown;
};

DWORD WINAPI RunWork(LPVOID arg) {
  Work* work = static_cast<Work*>(arg);
  try {
    (*work->work)();
  } catch (...) {
    work->thrown = std::current_exception();
  }
  return 0;
}

}  // namespace

void RunWithStack(std::size_t bytes, const std::function<void()>& work) {
  Work run{&work, nullptr};
  // The size is reserved, and pages are committed as the stack reaches them, behind the
  // system's own guard page.
  HANDLE thread =
      ::CreateThread(nullptr, bytes, &RunWork, &run, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (thread == nullptr) {
    RunWork(&run);
  } else {
    ::WaitForSingleObject(thread, INFINITE);
    ::CloseHandle(thread);
  }
  if (run.thrown) std::rethrow_exception(run.thrown);
}

}  // namespace idle
