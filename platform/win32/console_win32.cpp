// Our headers first and <windows.h> last, since it defines many of our names as macros.
//
// The C library writes to a console in text mode as it writes to a file but for one thing: it
// takes each byte for a character of its locale (the "C" locale's, one byte a character) and
// hands the console those characters. The program's UTF-8 would show as one wrong character a
// byte. The standard C++ streams that lead to a console therefore write through a buffer of
// their own that hands the console the characters the UTF-8 means (WriteConsoleW); what goes
// through the C library's own streams (the trace) still meets the console's code page, which is
// UTF-8 while the program runs.

#include "idle/platform/win32/console_win32.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <streambuf>
#include <string>

// <windows.h> after ours, and the C library's file descriptors.
// clang-format off
#include <windows.h>
#include <io.h>
// clang-format on

namespace idle {
namespace {

// A standard handle that leads somewhere: a file, a pipe or a console.
bool Leads(DWORD which) {
  HANDLE handle = ::GetStdHandle(which);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
         ::GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// A standard handle that may be a console's, handed on by the program that started this one (a
// console program that runs this one with its own handles, as idle.com does); a device, such
// as NUL, looks the same until the console is attached.
bool MayBeConsole(DWORD which) { return ::GetFileType(::GetStdHandle(which)) == FILE_TYPE_CHAR; }

// Once attached: the console's screen that the C library's `stream` writes to, or null when it
// writes elsewhere.
HANDLE ConsoleOf(std::FILE* stream) {
  const intptr_t os_handle = ::_get_osfhandle(::_fileno(stream));
  HANDLE handle = reinterpret_cast<HANDLE>(os_handle);
  DWORD mode = 0;
  return os_handle != -1 && ::GetConsoleMode(handle, &mode) ? handle : nullptr;
}

// A stream buffer that writes UTF-8 to a console's screen as UTF-16. A character whose bytes
// are split between two flushes is written whole with the second.
class ConsoleBuffer : public std::streambuf {
 public:
  explicit ConsoleBuffer(HANDLE console) : console_(console) { setp(buffer_, buffer_ + kSize); }

 protected:
  int_type overflow(int_type c) override {
    if (!Write(false)) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override { return Write(true) ? 0 : -1; }

 private:
  static constexpr int kSize = 4096;

  // The bytes at the end of `bytes` that begin a character and do not finish it.
  static int UnfinishedTail(const char* bytes, int n) {
    for (int back = 1; back <= 3 && back <= n; ++back) {
      const auto byte = static_cast<unsigned char>(bytes[n - back]);
      if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back
      const int length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
      return length > back ? back : 0;
    }
    return 0;
  }

  // Writes what the buffer holds, but for an unfinished character at its end unless `all`.
  bool Write(bool all) {
    const int n = static_cast<int>(pptr() - pbase());
    const int keep = all ? 0 : UnfinishedTail(pbase(), n);
    const int whole = n - keep;
    bool written = true;
    if (whole > 0) {
      std::wstring text(static_cast<std::size_t>(whole), L'\0');
      const int length = ::MultiByteToWideChar(CP_UTF8, 0, pbase(), whole, text.data(), whole);
      for (int at = 0; at < length && written;) {
        DWORD done = 0;
        written = ::WriteConsoleW(console_, text.data() + at, static_cast<DWORD>(length - at),
                                  &done, nullptr) != 0 &&
                  done > 0;
        at += static_cast<int>(done);
      }
    }
    std::char_traits<char>::move(buffer_, pbase() + whole, static_cast<std::size_t>(keep));
    setp(buffer_, buffer_ + kSize);
    pbump(keep);
    return written;
  }

  HANDLE console_;
  char buffer_[kSize];
};

// Gives `stream` a console buffer when what the C library's `file` writes to is the console.
// The buffer is never freed: the stream is flushed at exit, after every static object of ours
// has gone.
void WriteToConsole(std::ostream& stream, std::FILE* file) {
  if (HANDLE console = ConsoleOf(file)) {
    stream.flush();
    stream.rdbuf(new ConsoleBuffer(console));
  }
}

UINT console_output_cp = 0;  // the console's own, put back at exit

// At exit, before the standard streams' last flush (they go with the static objects, after the
// functions given to atexit): what they hold goes out in UTF-8 first.
void RestoreConsoleOutputCp() {
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  if (console_output_cp != 0) ::SetConsoleOutputCP(console_output_cp);
}

}  // namespace

void UseParentConsole() {
  const bool in = Leads(STD_INPUT_HANDLE);
  const bool out = Leads(STD_OUTPUT_HANDLE);
  const bool err = Leads(STD_ERROR_HANDLE);
  const bool handed_console = MayBeConsole(STD_OUTPUT_HANDLE) || MayBeConsole(STD_ERROR_HANDLE);
  if (in && out && err && !handed_console) return;
  // A process the system already gave the console (one started with the console's handles,
  // under Wine) is refused as attached already.
  if (!::AttachConsole(ATTACH_PARENT_PROCESS) && ::GetLastError() != ERROR_ACCESS_DENIED) return;
  if (!in && std::freopen("CONIN$", "r", stdin) != nullptr) std::cin.clear();
  if (!out && std::freopen("CONOUT$", "w", stdout) != nullptr) std::cout.clear();
  if (!err && std::freopen("CONOUT$", "w", stderr) != nullptr) std::cerr.clear();
  const bool out_console = ConsoleOf(stdout) != nullptr;
  const bool err_console = ConsoleOf(stderr) != nullptr;
  if (!out_console && !err_console) return;
  WriteToConsole(std::cout, stdout);
  WriteToConsole(std::cerr, stderr);
  WriteToConsole(std::clog, stderr);
  console_output_cp = ::GetConsoleOutputCP();
  if (::SetConsoleOutputCP(CP_UTF8)) std::atexit(RestoreConsoleOutputCp);
}

}  // namespace idle
