// The trace records of the call layer, field by field: what each function writes for its
// arguments and result, texts in the program's UTF-8 as the caller gave and got them. And the
// tracing backends that write them: what they forward, and what the call observers are told.

#include "idle/platform/trace.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "idle/platform/api.h"
#include "idle/platform/call_watch.h"
#include "idle/platform/empty_desktop.h"
#include "idle/platform/system.h"
#include "idle/platform/system_api.h"
#include "idle/platform/traced_desktop.h"

namespace idle {
namespace {

// As Windows copies a text: at most size - 1 bytes and a NUL.
int CopyText(std::string_view text, char* buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  const int n = std::min<int>(static_cast<int>(text.size()), size - 1);
  std::memcpy(buffer, text.data(), static_cast<std::size_t>(n));
  buffer[n] = '\0';
  return n;
}

// A desktop that answers every call with something of its own, its texts in code page 1252:
// a frame 0x10 with an edit 0x11, a menu 0x20 with a submenu 0x21, a process 153.
class AnsweringDesktop final : public EmptyDesktop {
 public:
  Hwnd FindWindowA(const char* class_name, const char*) override {
    return class_name != nullptr ? 0x10 : 0;
  }
  Hwnd FindWindowExA(Hwnd, Hwnd, const char*, const char*) override { return 0x11; }
  LRESULT SendMessageA(Hwnd, UINT msg, WPARAM wparam, LPARAM lparam) override {
    char* buffer = reinterpret_cast<char*>(lparam);
    switch (msg) {
      case WM_SETTEXT:
      case LB_ADDSTRING:
        return 1;
      case WM_GETTEXT:
        return CopyText("Caf\xE9", buffer, static_cast<int>(wparam));
      case LB_GETTEXTLEN:
        return wparam == 0 ? 3 : LB_ERR;
      case LB_GETTEXT:
        return wparam == 0 ? CopyText("abc", buffer, 4) : LB_ERR;
      default:
        return 7;
    }
  }
  BOOL PostMessageA(Hwnd, UINT, WPARAM, LPARAM) override { return 1; }
  int GetWindowTextA(Hwnd, char* buffer, int max_count) override {
    return CopyText("Title\xE9", buffer, max_count);
  }
  int GetWindowTextLengthA(Hwnd) override { return 6; }
  int GetClassNameA(Hwnd, char* buffer, int max_count) override {
    return CopyText("Frame", buffer, max_count);
  }
  DWORD GetWindowThreadProcessId(Hwnd, DWORD* process_id) override {
    *process_id = 1234;
    return 55;
  }
  BOOL IsWindow(Hwnd) override { return 1; }
  BOOL ShowWindow(Hwnd, int) override { return 1; }
  BOOL SetWindowPos(Hwnd, Hwnd, int, int, int, int, UINT) override { return 1; }
  BOOL ReleaseCapture() override { return 1; }
  BOOL GetCursorPos(POINT* point) override {
    *point = {3, 4};
    return 1;
  }
  BOOL SetCursorPos(int, int) override { return 1; }
  int GetSystemMetrics(int) override { return 800; }
  HMENU GetMenu(Hwnd) override { return 0x20; }
  HMENU GetSubMenu(HMENU, int) override { return 0x21; }
  int GetMenuItemCount(HMENU) override { return 3; }
  UINT GetMenuItemID(HMENU, int) override { return 101; }
  int GetMenuStringA(HMENU, UINT item, char* buffer, int max_count, UINT) override {
    if (item == 999) return 0;
    if (buffer == nullptr || max_count <= 0) return 5;
    return CopyText("&Caf\xE9", buffer, max_count);
  }
  HANDLE OpenProcess(DWORD, BOOL, DWORD) override { return 153; }
  BOOL ReadProcessMemory(HANDLE, std::uintptr_t, void* buffer, std::size_t size,
                         std::size_t* bytes_read) override {
    std::memset(buffer, 1, size);
    *bytes_read = size;
    return 1;
  }
  BOOL CloseHandle(HANDLE) override { return 1; }
};

// A system that answers every call, its texts in code page 1252: a search finds "café.txt" and
// then nothing, "missing" is missing, every file holds "café", and nothing can be written in the
// folder "missing".
class AnsweringSystem final : public System {
 public:
  HANDLE FindFirstFileA(const char*, FindData* find_data) override {
    find_data->cFileName = "caf\xE9.txt";
    find_data->dwFileAttributes = 0x20;
    return 7;
  }
  BOOL FindNextFileA(HANDLE, FindData*) override { return 0; }
  BOOL FindClose(HANDLE) override { return 1; }
  DWORD GetFileAttributesA(const char* file_name) override {
    return std::string_view(file_name) == "missing" ? INVALID_FILE_ATTRIBUTES : 0x21;
  }
  BOOL SetFileAttributesA(const char*, DWORD) override { return 1; }
  BOOL ReadWholeFileA(const char* file_name, std::string* contents) override {
    if (std::string_view(file_name) == "missing") return 0;
    *contents = "caf\xE9";
    return 1;
  }
  BOOL ReplaceWholeFileA(const char* file_name, std::string_view) override {
    return std::string_view(file_name) != "missing/a.txt";
  }
  DWORD GetPrivateProfileStringA(const char*, const char* key_name, const char*, char* returned,
                                 DWORD size, const char*) override {
    if (key_name == nullptr) {
      std::memcpy(returned, "a\0b\0", 5);
      return 4;
    }
    return static_cast<DWORD>(CopyText("v\xE9", returned, static_cast<int>(size)));
  }
  BOOL WritePrivateProfileStringA(const char*, const char*, const char*, const char*) override {
    return 1;
  }
  BOOL sndPlaySoundA(const char*, UINT) override { return 1; }
  MCIERROR mciSendStringA(const char*, char* return_string, UINT return_length, Hwnd) override {
    if (return_string != nullptr)
      CopyText("playing", return_string, static_cast<int>(return_length));
    return 0;
  }
};

struct RecordCase {
  const char* name;
  std::function<void()> call;
  const char* function;
  std::string arguments;
  std::string result;
};

void ExpectOneRecordEach(const std::vector<RecordCase>& cases) {
  for (const RecordCase& c : cases) {
    TraceCapture capture;
    c.call();
    ASSERT_EQ(capture.records().size(), 1u) << c.name;
    const TraceRecord& record = capture.records()[0];
    EXPECT_EQ(record.function, c.function) << c.name;
    EXPECT_EQ(record.arguments, c.arguments) << c.name;
    EXPECT_EQ(record.result, c.result) << c.name;
  }
}

std::string Address(const void* pointer) {
  return std::to_string(reinterpret_cast<LPARAM>(pointer));
}

TEST(TraceRecords, OfTheWindowAndProcessCalls) {
  AnsweringDesktop desktop;
  ScopedDesktop installed(&desktop);
  char buffer[32];
  POINT point;
  DWORD pid = 0;
  std::size_t read = 0;
  const std::vector<RecordCase> cases = {
      {"FindWindowA", [] { FindWindowA("Caf\u00E9", nullptr); }, "FindWindowA",
       "\"Caf\u00E9\", NULL", "0x00000010"},
      {"FindWindowA finding nothing", [] { FindWindowA(nullptr, "x"); }, "FindWindowA",
       "NULL, \"x\"", "0"},
      {"FindWindowExA", [] { FindWindowExA(0x10, 0, "Edit", "a\tb\"c\""); }, "FindWindowExA",
       "0x00000010, 0, \"Edit\", \"a\\tb\\\"c\\\"\"", "0x00000011"},
      {"WM_SETTEXT",
       [] { SendMessageA(0x11, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("caf\u00E9\r\n")); },
       "SendMessageA", "0x00000011, WM_SETTEXT, 0, \"caf\u00E9\\r\\n\"", "1"},
      {"LB_ADDSTRING of no text", [] { SendMessageA(0x11, LB_ADDSTRING, 0, 0); }, "SendMessageA",
       "0x00000011, LB_ADDSTRING, 0, NULL", "1"},
      {"WM_GETTEXT",
       [&] { SendMessageA(0x11, WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer)); },
       "SendMessageA", "0x00000011, WM_GETTEXT, 32, " + Address(buffer), "5 \"Caf\u00E9\""},
      {"WM_GETTEXT into a short buffer",
       [&] { SendMessageA(0x11, WM_GETTEXT, 4, reinterpret_cast<LPARAM>(buffer)); }, "SendMessageA",
       "0x00000011, WM_GETTEXT, 4, " + Address(buffer), "3 \"Caf\""},
      {"WM_GETTEXTLENGTH", [] { SendMessageA(0x11, WM_GETTEXTLENGTH, 0, 0); }, "SendMessageA",
       "0x00000011, WM_GETTEXTLENGTH, 0, 0", "21"},
      {"LB_GETTEXTLEN", [] { SendMessageA(0x11, LB_GETTEXTLEN, 0, 0); }, "SendMessageA",
       "0x00000011, LB_GETTEXTLEN, 0, 0", "9"},
      {"LB_GETTEXT", [&] { SendMessageA(0x11, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(buffer)); },
       "SendMessageA", "0x00000011, LB_GETTEXT, 0, " + Address(buffer), "3 \"abc\""},
      {"LB_GETTEXT of no item",
       [&] { SendMessageA(0x11, LB_GETTEXT, 5, reinterpret_cast<LPARAM>(buffer)); }, "SendMessageA",
       "0x00000011, LB_GETTEXT, 5, " + Address(buffer), "-1"},
      {"a message of the window's own", [] { SendMessageA(0x11, WM_USER + 5, 1, 2); },
       "SendMessageA", "0x00000011, WM_USER+5, 1, 2", "7"},
      {"a message without a name", [] { SendMessageA(0x11, 0x0020, 0, -1); }, "SendMessageA",
       "0x00000011, 0x0020, 0, -1", "7"},
      {"PostMessageA", [] { PostMessageA(0x11, WM_CLOSE, 0, 0); }, "PostMessageA",
       "0x00000011, WM_CLOSE, 0, 0", "1"},
      {"GetWindowTextA", [&] { GetWindowTextA(0x10, buffer, sizeof buffer); }, "GetWindowTextA",
       "0x00000010, 32", "7 \"Title\u00E9\""},
      {"GetWindowTextLengthA", [] { GetWindowTextLengthA(0x10); }, "GetWindowTextLengthA",
       "0x00000010", "18"},
      {"GetClassNameA", [&] { GetClassNameA(0x10, buffer, 4); }, "GetClassNameA", "0x00000010, 4",
       "3 \"Fra\""},
      {"GetWindowThreadProcessId", [&] { GetWindowThreadProcessId(0x10, &pid); },
       "GetWindowThreadProcessId", "0x00000010", "55 pid 1234"},
      {"GetWindowThreadProcessId without a place for the id",
       [] { GetWindowThreadProcessId(0x10, nullptr); }, "GetWindowThreadProcessId", "0x00000010",
       "55 pid 1234"},
      {"IsWindow", [] { IsWindow(0x10); }, "IsWindow", "0x00000010", "1"},
      {"IsWindowVisible", [] { IsWindowVisible(0x10); }, "IsWindowVisible", "0x00000010", "0"},
      {"ShowWindow SW_HIDE", [] { ShowWindow(0x10, SW_HIDE); }, "ShowWindow", "0x00000010, SW_HIDE",
       "1"},
      {"ShowWindow SW_SHOW", [] { ShowWindow(0x10, SW_SHOW); }, "ShowWindow", "0x00000010, SW_SHOW",
       "1"},
      {"ShowWindow of another kind", [] { ShowWindow(0x10, SW_MAXIMIZE); }, "ShowWindow",
       "0x00000010, 3", "1"},
      {"SetWindowPos topmost", [] { SetWindowPos(0x10, HWND_TOPMOST, 1, 2, 3, 4, SWP_NOSIZE); },
       "SetWindowPos", "0x00000010, HWND_TOPMOST, 1, 2, 3, 4, 1", "1"},
      {"SetWindowPos not topmost", [] { SetWindowPos(0x10, HWND_NOTOPMOST, 0, 0, 0, 0, 0); },
       "SetWindowPos", "0x00000010, HWND_NOTOPMOST, 0, 0, 0, 0, 0", "1"},
      {"SetWindowPos after a window", [] { SetWindowPos(0x10, 0x11, -1, 0, 0, 0, 0); },
       "SetWindowPos", "0x00000010, 0x00000011, -1, 0, 0, 0, 0", "1"},
      {"ReleaseCapture", [] { ReleaseCapture(); }, "ReleaseCapture", "", "1"},
      {"GetCursorPos", [&] { GetCursorPos(&point); }, "GetCursorPos", "", "1 3,4"},
      {"GetCursorPos without a point", [] { GetCursorPos(nullptr); }, "GetCursorPos", "", "1 3,4"},
      {"SetCursorPos", [] { SetCursorPos(5, -6); }, "SetCursorPos", "5, -6", "1"},
      {"GetSystemMetrics SM_CXSCREEN", [] { GetSystemMetrics(SM_CXSCREEN); }, "GetSystemMetrics",
       "SM_CXSCREEN", "800"},
      {"GetSystemMetrics SM_CYSCREEN", [] { GetSystemMetrics(SM_CYSCREEN); }, "GetSystemMetrics",
       "SM_CYSCREEN", "800"},
      {"GetSystemMetrics of another", [] { GetSystemMetrics(7); }, "GetSystemMetrics", "7", "800"},
      {"GetMenu", [] { GetMenu(0x10); }, "GetMenu", "0x00000010", "0x00000020"},
      {"GetSubMenu", [] { GetSubMenu(0x20, 0); }, "GetSubMenu", "0x00000020, 0", "0x00000021"},
      {"GetMenuItemCount", [] { GetMenuItemCount(0x21); }, "GetMenuItemCount", "0x00000021", "3"},
      {"GetMenuItemID", [] { GetMenuItemID(0x21, 1); }, "GetMenuItemID", "0x00000021, 1", "101"},
      {"GetMenuStringA", [&] { GetMenuStringA(0x21, 101, buffer, sizeof buffer, MF_BYCOMMAND); },
       "GetMenuStringA", "0x00000021, 101, 32, MF_BYCOMMAND", "6 \"&Caf\u00E9\""},
      {"GetMenuStringA of its length", [] { GetMenuStringA(0x21, 0, nullptr, 0, MF_BYPOSITION); },
       "GetMenuStringA", "0x00000021, 0, 0, MF_BYPOSITION", "6 \"&Caf\u00E9\""},
      {"GetMenuStringA into a short buffer",
       [&] { GetMenuStringA(0x21, 101, buffer, 5, MF_BYCOMMAND); }, "GetMenuStringA",
       "0x00000021, 101, 5, MF_BYCOMMAND", "4 \"&Caf\""},
      {"GetMenuStringA of no item", [&] { GetMenuStringA(0x21, 999, buffer, 8, MF_BYCOMMAND); },
       "GetMenuStringA", "0x00000021, 999, 8, MF_BYCOMMAND", "0 \"\""},
      {"OpenProcess", [] { OpenProcess(PROCESS_VM_READ, 0, 1234); }, "OpenProcess", "16, 0, 1234",
       "153"},
      {"ReadProcessMemory", [&] { ReadProcessMemory(153, 0x1000, buffer, 4, &read); },
       "ReadProcessMemory", "153, 0x00001000, 4", "1 read 4"},
      {"ReadProcessMemory without a count",
       [&] { ReadProcessMemory(153, 0x1000, buffer, 2, nullptr); }, "ReadProcessMemory",
       "153, 0x00001000, 2", "1 read 2"},
      {"CloseHandle", [] { CloseHandle(153); }, "CloseHandle", "153", "1"},
  };
  ExpectOneRecordEach(cases);
}

TEST(TraceRecords, OfTheFileProfileAndSoundCalls) {
  AnsweringSystem system;
  ScopedSystem installed(&system);
  FindData data;
  std::string contents;
  char buffer[32];
  const std::vector<RecordCase> cases = {
      {"FindFirstFileA", [&] { FindFirstFileA("/tmp/caf\u00E9*", &data); }, "FindFirstFileA",
       "\"/tmp/caf\u00E9*\"", "7 \"caf\u00E9.txt\" 0x20"},
      {"FindFirstFileA without a place for the entry", [] { FindFirstFileA("/tmp/*", nullptr); },
       "FindFirstFileA", "\"/tmp/*\"", "INVALID_HANDLE_VALUE"},
      {"FindNextFileA at the end", [&] { FindNextFileA(7, &data); }, "FindNextFileA", "7", "0"},
      {"FindClose", [] { FindClose(7); }, "FindClose", "7", "1"},
      {"GetFileAttributesA", [] { GetFileAttributesA("a\\b.txt"); }, "GetFileAttributesA",
       "\"a\\\\b.txt\"", "0x21"},
      {"GetFileAttributesA of a missing file", [] { GetFileAttributesA("missing"); },
       "GetFileAttributesA", "\"missing\"", "INVALID_FILE_ATTRIBUTES"},
      {"SetFileAttributesA", [] { SetFileAttributesA("a.txt", FILE_ATTRIBUTE_HIDDEN); },
       "SetFileAttributesA", "\"a.txt\", 0x2", "1"},
      {"ReadWholeFileA", [&] { ReadWholeFileA("a.txt", &contents); }, "ReadWholeFileA", "\"a.txt\"",
       "1 (4 bytes)"},
      {"ReadWholeFileA of a missing file", [&] { ReadWholeFileA("missing", &contents); },
       "ReadWholeFileA", "\"missing\"", "0"},
      {"ReplaceWholeFileA", [] { ReplaceWholeFileA("a.txt", "caf\u00E9\n"); }, "ReplaceWholeFileA",
       "\"a.txt\", (5 bytes)", "1"},
      {"GetPrivateProfileStringA",
       [&] { GetPrivateProfileStringA("S", "k", "d", buffer, 16, "f.ini"); },
       "GetPrivateProfileStringA", "\"S\", \"k\", \"d\", 16, \"f.ini\"", "3 \"v\u00E9\""},
      {"GetPrivateProfileStringA of a section's keys",
       [&] { GetPrivateProfileStringA("S", nullptr, "", buffer, 16, "f.ini"); },
       "GetPrivateProfileStringA", "\"S\", NULL, \"\", 16, \"f.ini\"", "4 \"a\\x00b\\x00\""},
      {"WritePrivateProfileStringA removing a key",
       [] { WritePrivateProfileStringA("S", "k", nullptr, "f.ini"); }, "WritePrivateProfileStringA",
       "\"S\", \"k\", NULL, \"f.ini\"", "1"},
      {"sndPlaySoundA stopping", [] { sndPlaySoundA(nullptr, SND_ASYNC); }, "sndPlaySoundA",
       "NULL, 1", "1"},
      {"mciSendStringA with a reply",
       [&] { mciSendStringA("status x mode", buffer, sizeof buffer, 0); }, "mciSendStringA",
       "\"status x mode\", 32, 0", "0 \"playing\""},
      {"mciSendStringA without one", [] { mciSendStringA("play x", nullptr, 0, 0x10); },
       "mciSendStringA", "\"play x\", 0, 0x00000010", "0"},
  };
  ExpectOneRecordEach(cases);
}

// A call of the call layer, and what it gave: its result and what it wrote for the caller, as
// one text.
struct ForwardCase {
  const char* name;
  std::function<std::string()> call;
};

// Each call gives the same through the tracing backend as without it, whether the record is
// written or only an observer is told.
void ExpectTheSameWatchedOrNot(const std::vector<ForwardCase>& cases) {
  CallObserver nobody;
  for (const ForwardCase& c : cases) {
    ASSERT_FALSE(CallsWatched());
    const std::string unwatched = c.call();
    {
      TraceCapture capture;
      EXPECT_EQ(c.call(), unwatched) << c.name << ", traced";
      EXPECT_FALSE(capture.records().empty()) << c.name;
    }
    ScopedCallObserver observing(&nobody);
    EXPECT_EQ(c.call(), unwatched) << c.name << ", observed";
  }
}

std::string Text(const char* buffer) { return " \"" + std::string(buffer) + "\""; }

TEST(TracingBackend, ForwardsTheWindowCallsResultsUnchanged) {
  if (CallsWatched()) GTEST_SKIP() << "IDLE_TRACE traces every call";
  AnsweringDesktop desktop;
  ScopedDesktop installed(&desktop);
  const std::vector<ForwardCase> cases = {
      {"FindWindowA", [] { return std::to_string(FindWindowA("F", nullptr)); }},
      {"WM_GETTEXT",
       [] {
         char buffer[8] = "keep";
         const LRESULT n = SendMessageA(0x11, WM_GETTEXT, 3, reinterpret_cast<LPARAM>(buffer));
         return std::to_string(n) + Text(buffer);
       }},
      {"LB_GETTEXT",
       [] {
         char buffer[8] = "keep";
         const LRESULT n = SendMessageA(0x11, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(buffer));
         return std::to_string(n) + Text(buffer);
       }},
      {"LB_GETTEXT of no item",
       [] {
         char buffer[8] = "keep";
         const LRESULT n = SendMessageA(0x11, LB_GETTEXT, 4, reinterpret_cast<LPARAM>(buffer));
         return std::to_string(n) + Text(buffer);
       }},
      {"PostMessageA", [] { return std::to_string(PostMessageA(1, 2, 3, 4)); }},
      {"GetWindowTextA",
       [] {
         char buffer[4] = "";
         return std::to_string(GetWindowTextA(0x10, buffer, sizeof buffer)) + Text(buffer);
       }},
      {"GetWindowThreadProcessId",
       [] {
         DWORD pid = 0;
         const DWORD thread = GetWindowThreadProcessId(0x10, &pid);
         return std::to_string(thread) + " " + std::to_string(pid) + " " +
                std::to_string(GetWindowThreadProcessId(0x10, nullptr));
       }},
      {"GetCursorPos",
       [] {
         POINT point{-1, -1};
         const BOOL ok = GetCursorPos(&point);
         return std::to_string(ok) + " " + std::to_string(point.x) + "," + std::to_string(point.y) +
                " " + std::to_string(GetCursorPos(nullptr));
       }},
      {"SetWindowPos", [] { return std::to_string(SetWindowPos(0x10, 0, 1, 2, 3, 4, 0)); }},
      {"GetMenuStringA of its length",
       [] { return std::to_string(GetMenuStringA(0x21, 101, nullptr, 0, MF_BYCOMMAND)); }},
      {"GetMenuStringA of no room",
       [] {
         char buffer[8] = "keep";
         return std::to_string(GetMenuStringA(0x21, 101, buffer, 0, MF_BYCOMMAND)) + Text(buffer);
       }},
      {"GetMenuStringA of no item",
       [] {
         char buffer[8] = "keep";
         return std::to_string(GetMenuStringA(0x21, 999, buffer, 8, MF_BYCOMMAND)) + Text(buffer);
       }},
      {"ReadProcessMemory",
       [] {
         unsigned char bytes[3] = {};
         std::size_t read = 0;
         const BOOL ok = ReadProcessMemory(153, 0x1000, bytes, 2, &read);
         return std::to_string(ok) + " " + std::to_string(read) + " " + std::to_string(bytes[0]) +
                std::to_string(bytes[1]) + std::to_string(bytes[2]) + " " +
                std::to_string(ReadProcessMemory(153, 0x1000, bytes, 1, nullptr));
       }},
      {"OpenProcess", [] { return std::to_string(OpenProcess(PROCESS_VM_READ, 0, 1234)); }},
  };
  ExpectTheSameWatchedOrNot(cases);
}

TEST(TracingBackend, ForwardsTheFileCallsResultsUnchanged) {
  if (CallsWatched()) GTEST_SKIP() << "IDLE_TRACE traces every call";
  AnsweringSystem system;
  ScopedSystem installed(&system);
  const std::vector<ForwardCase> cases = {
      {"FindFirstFileA",
       [] {
         FindData data;
         const HANDLE find = FindFirstFileA("*", &data);
         return std::to_string(find) + " " + data.cFileName + " " +
                std::to_string(data.dwFileAttributes);
       }},
      {"ReadWholeFileA",
       [] {
         std::string contents;
         return std::to_string(ReadWholeFileA("a.txt", &contents)) + contents;
       }},
      {"ReplaceWholeFileA that fails",
       [] { return std::to_string(ReplaceWholeFileA("missing/a.txt", "x")); }},
      {"GetPrivateProfileStringA of a section's keys",
       [] {
         char buffer[8] = "#######";
         const DWORD n = GetPrivateProfileStringA("S", nullptr, "", buffer, 8, "f.ini");
         return std::to_string(n) + std::string(buffer, sizeof buffer);
       }},
      {"mciSendStringA",
       [] {
         char reply[16] = "";
         return std::to_string(mciSendStringA("status x mode", reply, sizeof reply, 0)) +
                Text(reply);
       }},
  };
  ExpectTheSameWatchedOrNot(cases);
}

// What the observers were told, each kept as a text: the function and the call's numbers, or
// the path and whether the call failed.
class CallLog final : public CallObserver {
 public:
  void OnDesktopCall(const DesktopCall& call) override {
    std::string line = std::string(CallName(call.function)) + " " + std::to_string(call.handle);
    if (call.function == PlatformCall::kSendMessageA ||
        call.function == PlatformCall::kPostMessageA) {
      line += " " + std::to_string(call.msg) + " " + std::to_string(call.wparam) + " " +
              std::to_string(call.lparam);
      messages.push_back(TraceMessageArguments(call));
    }
    lines.push_back(line + " = " + std::to_string(call.result));
  }
  void OnSystemCall(const SystemCall& call) override {
    lines.push_back(std::string(CallName(call.function)) + " " + std::string(call.path) +
                    (call.failed ? " failed" : " done"));
  }
  std::vector<std::string> lines;
  std::vector<std::string> messages;  // the arguments of each message, as the trace writes them
};

// A desktop whose window 0x10, sent WM_COMMAND, asks whether window 0x11 is there before it
// answers.
class AskingDesktop final : public EmptyDesktop {
 public:
  LRESULT SendMessageA(Hwnd, UINT msg, WPARAM, LPARAM) override {
    return msg == WM_COMMAND ? idle::IsWindow(0x11) + 1 : 0;
  }
  BOOL IsWindow(Hwnd hwnd) override { return hwnd == 0x11; }
};

TEST(CallObserver, IsToldOfEachWindowCallAsItReturns) {
  AnsweringDesktop desktop;
  ScopedDesktop installed(&desktop);
  CallLog log;
  TraceCapture capture;
  {
    ScopedCallObserver observing(&log);
    FindWindowExA(0x10, 0, "Edit", nullptr);
    SendMessageA(0x11, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("caf\u00E9"));
    SendMessageA(0x11, LB_GETTEXT, 5, 0);
    PostMessageA(0x11, WM_CLOSE, 0, 0);
    GetMenuItemID(0x21, 1);
    CloseHandle(153);
  }
  IsWindow(0x10);
  const std::string settext = std::to_string(WM_SETTEXT) + " 0 ";
  ASSERT_EQ(log.lines.size(), 6u);
  EXPECT_EQ(log.lines[0], "FindWindowExA 16 = 17");
  EXPECT_EQ(log.lines[1].rfind("SendMessageA 17 " + settext, 0), 0u) << log.lines[1];
  EXPECT_EQ(log.lines[2], "SendMessageA 17 " + std::to_string(LB_GETTEXT) + " 5 0 = -1");
  EXPECT_EQ(log.lines[3], "PostMessageA 17 " + std::to_string(WM_CLOSE) + " 0 0 = 1");
  EXPECT_EQ(log.lines[4], "GetMenuItemID 33 = 101");
  EXPECT_EQ(log.lines[5], "CloseHandle 153 = 1");
  // The same messages' arguments as their records give them.
  std::vector<std::string> recorded;
  for (const char* function : {"SendMessageA", "PostMessageA"}) {
    for (const TraceRecord& record : capture.Of(function)) recorded.push_back(record.arguments);
  }
  EXPECT_EQ(log.messages, recorded);
  EXPECT_EQ(log.messages[0], "0x00000011, WM_SETTEXT, 0, \"caf\u00E9\"");

  AskingDesktop asking;
  ScopedDesktop asking_installed(&asking);
  CallLog nested;
  ScopedCallObserver observing(&nested);
  SendMessageA(0x10, WM_COMMAND, 0, 0);
  EXPECT_EQ(nested.lines,
            (std::vector<std::string>{
                "IsWindow 17 = 1", "SendMessageA 16 " + std::to_string(WM_COMMAND) + " 0 0 = 2"}))
      << "a call made inside another is told first";
}

TEST(CallObserver, IsToldOfEachFileCallsPathAndFailure) {
  AnsweringSystem system;
  ScopedSystem installed(&system);
  CallLog log;
  ScopedCallObserver observing(&log);
  std::string contents;
  FindData data;
  ReadWholeFileA("caf\u00E9.txt", &contents);
  ReadWholeFileA("missing", &contents);
  ReplaceWholeFileA("missing/a.txt", "x");
  ReplaceWholeFileA("a.txt", "x");
  FindNextFileA(7, &data);
  GetFileAttributesA("missing");
  char buffer[8];
  GetPrivateProfileStringA("S", "k", "", buffer, sizeof buffer, "f.ini");
  mciSendStringA("play x", nullptr, 0, 0);
  EXPECT_EQ(log.lines, (std::vector<std::string>{
                           "ReadWholeFileA caf\u00E9.txt done",
                           "ReadWholeFileA missing failed",
                           "ReplaceWholeFileA missing/a.txt failed",
                           "ReplaceWholeFileA a.txt done",
                           "FindNextFileA  failed",
                           "GetFileAttributesA missing failed",
                           "GetPrivateProfileStringA f.ini done",
                           "mciSendStringA play x done",
                       }));
}

}  // namespace
}  // namespace idle
