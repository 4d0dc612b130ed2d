// idle.com: the console companion of idle.exe. A console's command line finds idle.com before
// idle.exe (the system tries .COM before .EXE), so that `idle call ...` typed at the prompt runs
// here: this program starts idle.exe from its own folder with the same arguments and its own
// standard handles (the console, or whatever they were redirected to), waits for it and gives
// its exit status, as a console program would. Without arguments it starts the panel and ends
// at once, leaving the console free; the panel gets none of its handles.

#include <string>

// clang-format off
#include <windows.h>
// clang-format on

namespace {

// The command line after the program's name, as typed: the words are passed on unchanged, so
// that idle.exe reads them as it would have read them itself. The name ends as the system's
// own parser ends it: at the closing quote when it starts with one, else at the first blank.
const wchar_t* Arguments(const wchar_t* line) {
  if (*line == L'"') {
    ++line;
    while (*line != L'\0' && *line != L'"') ++line;
    if (*line == L'"') ++line;
  } else {
    while (*line != L'\0' && *line != L' ' && *line != L'\t') ++line;
  }
  return line;
}

bool OnlyBlanks(const wchar_t* text) {
  for (; *text != L'\0'; ++text) {
    if (*text != L' ' && *text != L'\t') return false;
  }
  return true;
}

// idle.exe beside this program.
std::wstring IdleExe() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return L"idle.exe";
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);
  }
  return path.substr(0, path.find_last_of(L"\\/") + 1) + L"idle.exe";
}

void SayCannotStart(const std::wstring& exe, DWORD error) {
  wchar_t* reason = nullptr;
  ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&reason), 0, nullptr);
  std::wstring line = L"idle: cannot start " + exe + L": ";
  line += reason != nullptr ? reason : L"error " + std::to_wstring(error);
  if (reason != nullptr) ::LocalFree(reason);
  while (!line.empty() && (line.back() == L'\n' || line.back() == L'\r')) line.pop_back();
  line += L"\n";
  HANDLE err = ::GetStdHandle(STD_ERROR_HANDLE);
  DWORD mode = 0, written = 0;
  if (::GetConsoleMode(err, &mode)) {
    ::WriteConsoleW(err, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    return;
  }
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()),
                                         nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), utf8.data(), size,
                        nullptr, nullptr);
  ::WriteFile(err, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
}

// Ctrl+C and Ctrl+Break reach idle.exe too, which ends by them; this program waits for it and
// gives its status. A handler, not the ignoring flag, since the flag would pass to idle.exe.
BOOL WINAPI KeepWaiting(DWORD) { return TRUE; }

}  // namespace

int main() {
  const wchar_t* arguments = Arguments(::GetCommandLineW());
  const bool panel = OnlyBlanks(arguments);
  const std::wstring exe = IdleExe();
  std::wstring command = L"\"" + exe + L"\"" + (panel ? L"" : arguments);

  // With arguments, the standard handles as they are: inherited, and named to idle.exe, which
  // has no console of its own to find them in. The panel gets none, nor this console: a pipe
  // that idle.com writes to ends when idle.com does.
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  if (!panel) {
    startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = ::GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
  }
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, panel ? FALSE : TRUE,
                        panel ? DETACHED_PROCESS : 0, nullptr, nullptr, &startup, &process)) {
    SayCannotStart(exe, ::GetLastError());
    return 1;
  }
  ::CloseHandle(process.hThread);
  if (panel) {
    ::CloseHandle(process.hProcess);
    return 0;
  }
  ::SetConsoleCtrlHandler(KeepWaiting, TRUE);
  DWORD status = 1;
  if (::WaitForSingleObject(process.hProcess, INFINITE) != WAIT_OBJECT_0 ||
      !::GetExitCodeProcess(process.hProcess, &status)) {
    status = 1;
  }
  ::CloseHandle(process.hProcess);
  return static_cast<int>(status);
}
