#include "idle/apps/conformance/rows.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace idle::conformance {

std::string Num(long long value) { return std::to_string(value); }

namespace {

// A defect of the table itself, not an answer of either backend: it must not run as one.
[[noreturn]] void TableDefect(const std::string& what) {
  std::fprintf(stderr, "conformance: %s\n", what.c_str());
  std::abort();
}

LPARAM TextParam(const char* text) { return reinterpret_cast<LPARAM>(text); }

// What a text call put into a buffer that it was told has `size` bytes: its count and text, or
// that it wrote no NUL there, and whether it wrote past those bytes. `buffer` has four bytes
// more, all '#' before the call.
std::string Reply(long long count, const std::vector<char>& buffer, std::size_t size) {
  std::string out = Num(count);
  const void* nul = std::memchr(buffer.data(), '\0', size);
  if (nul == nullptr) {
    out += " no-NUL";
  } else {
    out += " \"" + std::string(buffer.data()) + "\"";
  }
  if (std::string(buffer.data() + size, 4) != "####") out += " OVERRUN";
  return out;
}

std::vector<char> Guarded(std::size_t size) { return std::vector<char>(size + 4, '#'); }

std::string CaptionOf(Hwnd hwnd) {
  char buffer[512] = {};
  GetWindowTextA(hwnd, buffer, sizeof buffer);
  return buffer;
}

bool IsFocusNotification(WPARAM code) {
  return code == EN_SETFOCUS || code == EN_KILLFOCUS || code == LBN_SETFOCUS ||
         code == LBN_KILLFOCUS;
}

std::string CodeName(WPARAM code) {
  switch (code) {
    case EN_SETFOCUS:
    case LBN_SETFOCUS:
      return "setfocus";
    case EN_KILLFOCUS:
    case LBN_KILLFOCUS:
      return "killfocus";
    case BN_CLICKED:  // as well as LBN_ERRSPACE, which no case here provokes
      return "clicked";
    case LBN_SELCHANGE:
      return "selchange";
    case LBN_DBLCLK:
      return "dblclk";
    case EN_CHANGE:
      return "change";
    case EN_UPDATE:
      return "update";
    default:
      return "0x" + Num(static_cast<long long>(code));
  }
}

constexpr WPARAM kLeftButton = 0x0001;  // MK_LBUTTON

// The middle of list item `index`, by the list's own item height.
int ItemY(Hwnd list, int index) {
  const auto height = static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
  return index * height + height / 2;
}

LPARAM PointOf(Hwnd hwnd, Spot spot) {
  return MakePointLparam(spot.x, spot.item >= 0 ? ItemY(hwnd, spot.item) : spot.y);
}

// Sends the left button's press and release at one place, or posts them.
void PressAndRelease(bool posted, Hwnd hwnd, Spot spot) {
  const LPARAM point = PointOf(hwnd, spot);
  if (posted) {
    PostMessageA(hwnd, WM_LBUTTONDOWN, kLeftButton, point);
    PostMessageA(hwnd, WM_LBUTTONUP, 0, point);
  } else {
    SendMessageA(hwnd, WM_LBUTTONDOWN, kLeftButton, point);
    SendMessageA(hwnd, WM_LBUTTONUP, 0, point);
  }
}

std::string Found(Hwnd found, Hwnd expected) {
  if (found == 0) return "none";
  return found == expected ? "it" : "another";
}

std::string ReadOther(Scene& s, std::uint64_t address, std::size_t size, DWORD access) {
  const HANDLE process = OpenProcess(access, 0, s.maker().Other().process_id);
  s.bytes().assign(size, 0xAB);
  std::size_t read = 99;
  const BOOL ok = ReadProcessMemory(process, address, s.bytes().data(), size, &read);
  CloseHandle(process);
  return std::string(process != 0 ? "opened" : "not opened") + " ok " + Num(ok) + " read " +
         Num(static_cast<long long>(read));
}

// An act's step, its answer not read unless asked, and a read's.
Step Act(std::function<std::string(Scene&)> run) { return {std::move(run), false}; }
Step Read(std::function<std::string(Scene&)> run) { return {std::move(run), true}; }

Step HeardOf(int target, bool focus_too) {
  return Read([=](Scene& s) {
    std::string out;
    for (const WindowMaker::Notification& heard : s.maker().TakeHeard(s.Get(target))) {
      if (!focus_too && IsFocusNotification(heard.code)) continue;
      if (!out.empty()) out += ',';
      out += Num(heard.id) + ":" + CodeName(heard.code);
    }
    return out.empty() ? std::string("none") : out;
  });
}

std::size_t Places(const Row& row, std::size_t reads) {
  if (row.answer.empty()) return reads;
  std::size_t places = 0;
  for (std::size_t at = row.answer.find("{}"); at != std::string::npos;
       at = row.answer.find("{}", at + 2)) {
    ++places;
  }
  return places;
}

std::string Answer(const std::string& format, const std::vector<std::string>& reads) {
  std::string out;
  if (format.empty()) {
    for (const std::string& read : reads) out += (out.empty() ? "" : " ") + read;
    return out;
  }
  std::size_t next = 0;
  std::size_t from = 0;
  for (std::size_t at = format.find("{}"); at != std::string::npos; at = format.find("{}", from)) {
    out += format.substr(from, at - from) + reads[next++];
    from = at + 2;
  }
  return out + format.substr(from);
}

Case FromRow(Row row) {
  std::size_t reads = 0;
  for (const Step& step : row.steps) reads += step.read ? 1 : 0;
  if (Places(row, reads) != reads) {
    TableDefect(std::string("row ") + row.name + " reads " + Num(static_cast<long long>(reads)) +
                " answers into " + Num(static_cast<long long>(Places(row, reads))) + " places");
  }
  const char* name = row.name;
  const char* known = row.known;
  return {name,
          [row = std::move(row)](WindowMaker& maker) {
            Scene scene(maker, row.build);
            std::vector<std::string> answers;
            for (const Step& step : row.steps) {
              std::string answer = step.run(scene);
              if (step.read) answers.push_back(std::move(answer));
            }
            return Answer(row.answer, answers);
          },
          known};
}

Case FromRow(const TypingRow& row) {
  std::vector<Step> steps;
  if (row.set != nullptr) steps.push_back(SendText(kControl, WM_SETTEXT, 0, row.set));
  steps.push_back(Type(kControl, row.typed));
  steps.push_back(Text(kControl));
  steps.push_back(Heard(kParent));
  return FromRow(Row{row.name, EditBox(row.style), std::move(steps), "{} heard {}"});
}

Case FromRow(const ButtonRow& row) {
  std::vector<Step> steps = row.acts;
  steps.push_back(Check(kControl));
  steps.push_back(Heard(kParent));
  return FromRow(Row{row.name, ButtonBox(row.style), std::move(steps), "check {} heard {}"});
}

Case FromRow(const ListClickRow& row) {
  std::vector<Step> steps = row.acts;
  steps.push_back(Ask(Send(kControl, LB_GETCURSEL)));
  steps.push_back(Heard(kParent));
  return FromRow(
      Row{row.name, ListBox(row.style, row.items), std::move(steps), "cursel {} heard {}"});
}

Case FromRow(Case code) { return code; }

}  // namespace

// ---- windows ----

Window Top(std::string caption, std::string class_name, bool visible) {
  Window window;
  window.request.class_name = std::move(class_name);
  window.request.caption = std::move(caption);
  window.request.visible = visible;
  return window;
}

Window Child(int parent, std::string class_name, std::string caption, DWORD style, int id,
             WindowRect place, bool visible) {
  Window window;
  window.parent = parent;
  window.request.class_name = std::move(class_name);
  window.request.caption = std::move(caption);
  window.request.style = style;
  window.request.id = id;
  window.request.place = place;
  window.request.visible = visible;
  return window;
}

Window List(int parent, DWORD style, std::vector<std::string> items, int id, WindowRect place) {
  Window window = Child(parent, "ListBox", "", style, id, place);
  window.items = std::move(items);
  return window;
}

std::vector<Window> EditBox(DWORD style) {
  return {Top("edits"), Child(kParent, "Edit", "", style, 3)};
}

std::vector<Window> ButtonBox(DWORD style, std::string text) {
  return {Top("buttons"), Child(kParent, "Button", std::move(text), style, 5, {10, 10, 100, 20})};
}

std::vector<Window> ListBox(DWORD style, std::vector<std::string> items) {
  return {Top("lists"), List(kParent, style, std::move(items))};
}

std::vector<Window> Statics(std::vector<std::string> captions) {
  std::vector<Window> windows = {Top("parent")};
  for (std::string& caption : captions) windows.push_back(Child(0, "Static", std::move(caption)));
  return windows;
}

Scene::Scene(WindowMaker& maker, const std::vector<Window>& windows) : maker_(maker) {
  for (const Window& window : windows) Make(window);
  for (std::size_t i = 0; i < windows.size(); ++i) {
    if (!IsStandardControl(windows[i].request.class_name)) maker_.TakeHeard(windows_[i]);
  }
}

Scene::~Scene() {
  if (windows_.empty()) return;
  for (auto it = top_level_.rbegin(); it != top_level_.rend(); ++it) {
    if (IsWindow(*it)) maker_.Destroy(*it);
  }
  maker_.Pump();
}

Hwnd Scene::Get(int target) {
  switch (target) {
    case kNoWindow:
      return 0;
    case kOtherWindow:
      return maker_.Other().window;
    case kOtherEdit:
      return maker_.Other().edit;
    case kOtherButton:
      return maker_.Other().button;
    case kOtherLabel:
      return maker_.Other().label;
    case kOtherList:
      return maker_.Other().list;
    default:
      if (target < 0 || static_cast<std::size_t>(target) >= windows_.size()) {
        TableDefect("a step names window " + Num(target) + " of " +
                    Num(static_cast<long long>(windows_.size())));
      }
      return windows_[static_cast<std::size_t>(target)];
  }
}

void Scene::Make(const Window& window) {
  WindowRequest request = window.request;
  request.parent = Get(window.parent);
  const Hwnd hwnd = maker_.Make(request);
  windows_.push_back(hwnd);
  if (window.parent == kNoWindow) top_level_.push_back(hwnd);
  for (const std::string& item : window.items) {
    SendMessageA(hwnd, LB_ADDSTRING, 0, TextParam(item.c_str()));
  }
}

// ---- acts ----

Step Ask(Step act) {
  act.read = true;
  return act;
}

Step Send(int target, UINT msg, WPARAM wparam, LPARAM lparam) {
  return Act([=](Scene& s) { return Num(SendMessageA(s.Get(target), msg, wparam, lparam)); });
}

Step SendText(int target, UINT msg, WPARAM wparam, const char* text) {
  return Send(target, msg, wparam, TextParam(text));
}

Step SendInto(int target, UINT msg, std::size_t size) {
  return Act([=](Scene& s) {
    std::vector<char> buffer(size);
    return Num(SendMessageA(s.Get(target), msg, size, reinterpret_cast<LPARAM>(buffer.data())));
  });
}

Step Post(int target, UINT msg, WPARAM wparam, LPARAM lparam) {
  return Act([=](Scene& s) { return Num(PostMessageA(s.Get(target), msg, wparam, lparam)); });
}

Step Pump() {
  return Act([](Scene& s) {
    s.maker().Pump();
    return std::string();
  });
}

Spot At(int x, int y) { return {x, y, -1}; }
Spot OnItem(int index) { return {20, 0, index}; }

Step Press(int target, Spot spot) {
  return Act([=](Scene& s) {
    const Hwnd hwnd = s.Get(target);
    return Num(SendMessageA(hwnd, WM_LBUTTONDOWN, kLeftButton, PointOf(hwnd, spot)));
  });
}

Step Release(int target, Spot spot) {
  return Act([=](Scene& s) {
    const Hwnd hwnd = s.Get(target);
    return Num(SendMessageA(hwnd, WM_LBUTTONUP, 0, PointOf(hwnd, spot)));
  });
}

Step Click(int target, Spot spot) {
  return Act([=](Scene& s) {
    PressAndRelease(false, s.Get(target), spot);
    return std::string();
  });
}

Step PostedClick(int target, Spot spot) {
  return Act([=](Scene& s) {
    PressAndRelease(true, s.Get(target), spot);
    s.maker().Pump();
    return std::string();
  });
}

Step DoubleClick(int target, Spot spot) {
  return Act([=](Scene& s) {
    const Hwnd hwnd = s.Get(target);
    return Num(SendMessageA(hwnd, WM_LBUTTONDBLCLK, kLeftButton, PointOf(hwnd, spot)));
  });
}

Step SpaceKey(int target) {
  return Act([=](Scene& s) {
    const Hwnd hwnd = s.Get(target);
    SendMessageA(hwnd, WM_KEYDOWN, VK_SPACE, 0x00390001);
    SendMessageA(hwnd, WM_KEYUP, VK_SPACE, static_cast<LPARAM>(0xC0390001u));
    return std::string();
  });
}

Step Type(int target, const char* keys) {
  return Act([=](Scene& s) {
    const Hwnd hwnd = s.Get(target);
    for (const char* c = keys; *c != '\0'; ++c) {
      SendMessageA(hwnd, WM_CHAR, static_cast<unsigned char>(*c), 1);
    }
    return std::string();
  });
}

Step SetPos(int target, Hwnd insert_after, UINT flags) {
  return Act(
      [=](Scene& s) { return Num(SetWindowPos(s.Get(target), insert_after, 0, 0, 0, 0, flags)); });
}

Step SetPosBehind(int target, int after, UINT flags) {
  return Act(
      [=](Scene& s) { return Num(SetWindowPos(s.Get(target), s.Get(after), 0, 0, 0, 0, flags)); });
}

Step Show(int target, int cmd_show) {
  return Act([=](Scene& s) { return Num(ShowWindow(s.Get(target), cmd_show)); });
}

Step Destroy(int target) {
  return Act([=](Scene& s) {
    s.maker().Destroy(s.Get(target));
    return std::string();
  });
}

Step Forget(int target) {
  return Act([=](Scene& s) {
    s.maker().TakeHeard(s.Get(target));
    return std::string();
  });
}

Step Make(Window window) {
  return Act([window = std::move(window)](Scene& s) {
    s.Make(window);
    return std::string();
  });
}

Step ReadMemory(std::uint64_t offset, std::size_t size, DWORD access) {
  return Read(
      [=](Scene& s) { return ReadOther(s, s.maker().Other().memory + offset, size, access); });
}

Step ReadMemoryAt(std::uint64_t address, std::size_t size) {
  return Read([=](Scene& s) { return ReadOther(s, address, size, PROCESS_VM_READ); });
}

// ---- reads ----

Step Text(int target) {
  return Read([=](Scene& s) {
    char buffer[512] = {};
    SendMessageA(s.Get(target), WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer));
    return std::string(buffer);
  });
}

Step Caption(int target) {
  return Read([=](Scene& s) { return CaptionOf(s.Get(target)); });
}

Step WindowText(int target, int size) {
  return Read([=](Scene& s) {
    std::vector<char> buffer = Guarded(size < 0 ? 0 : size);
    const int count = GetWindowTextA(s.Get(target), buffer.data(), size);
    return Reply(count, buffer, size < 0 ? 0 : size);
  });
}

Step WindowTextCount(int target, int size) {
  return Read([=](Scene& s) {
    std::vector<char> buffer = Guarded(size < 0 ? 0 : size);
    return Num(GetWindowTextA(s.Get(target), buffer.data(), size));
  });
}

Step MessageText(int target, WPARAM size) {
  return Read([=](Scene& s) {
    std::vector<char> buffer = Guarded(size);
    const LRESULT count =
        SendMessageA(s.Get(target), WM_GETTEXT, size, reinterpret_cast<LPARAM>(buffer.data()));
    return Reply(count, buffer, size);
  });
}

Step Length(int target) {
  return Read([=](Scene& s) { return Num(GetWindowTextLengthA(s.Get(target))); });
}

Step Check(int target) {
  return Read([=](Scene& s) { return Num(SendMessageA(s.Get(target), BM_GETCHECK, 0, 0)); });
}

Step Heard(int target) { return HeardOf(target, false); }
Step HeardWithFocus(int target) { return HeardOf(target, true); }

Step Items(int target) {
  return Read([=](Scene& s) {
    const Hwnd list = s.Get(target);
    std::string out;
    const LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count && i < 50; ++i) {
      char buffer[512] = {};
      SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buffer));
      if (i > 0) out += '|';
      out += buffer;
    }
    return "[" + out + "]";
  });
}

Step ItemReply(int target, WPARAM index) {
  return Read([=](Scene& s) -> std::string {
    const Hwnd list = s.Get(target);
    const LRESULT length = SendMessageA(list, LB_GETTEXTLEN, index, 0);
    if (length == LB_ERR) return "len ERR";
    const std::size_t size = static_cast<std::size_t>(length < 0 ? 0 : length) + 1;
    std::vector<char> buffer = Guarded(size);
    const LRESULT count =
        SendMessageA(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(buffer.data()));
    return "len " + Num(length) + " text " + Reply(count, buffer, size);
  });
}

Step Selected(int target, WPARAM index) {
  return Read([=](Scene& s) { return Num(SendMessageA(s.Get(target), LB_GETSEL, index, 0) > 0); });
}

Step Order(int parent, const char* class_name) {
  return Read([=](Scene& s) {
    const Hwnd parent_hwnd = s.Get(parent);
    std::string out;
    Hwnd previous = 0;
    for (int i = 0; i < 50; ++i) {
      previous = FindWindowExA(parent_hwnd, previous, class_name, nullptr);
      if (previous == 0) break;
      if (!out.empty()) out += ',';
      out += CaptionOf(previous);
    }
    return out;
  });
}

Step Find(const char* class_name, const char* caption, int expected) {
  return Read([=](Scene& s) { return Found(FindWindowA(class_name, caption), s.Get(expected)); });
}

Step FindEx(int parent, int after, const char* class_name, const char* caption, int expected) {
  return Read([=](Scene& s) {
    return Found(FindWindowExA(s.Get(parent), s.Get(after), class_name, caption), s.Get(expected));
  });
}

Step Alive(int target) {
  return Read([=](Scene& s) { return Num(IsWindow(s.Get(target))); });
}

Step Visible(int target) {
  return Read([=](Scene& s) { return Num(IsWindowVisible(s.Get(target))); });
}

Step ClassOf(int target) {
  return Read([=](Scene& s) {
    char buffer[64] = {};
    return Num(GetClassNameA(s.Get(target), buffer, sizeof buffer)) + " " + buffer;
  });
}

Step ClassName(int target, int size) {
  return Read([=](Scene& s) {
    std::vector<char> buffer = Guarded(size);
    return Reply(GetClassNameA(s.Get(target), buffer.data(), size), buffer, size);
  });
}

Step ThreadAndProcess(int target) {
  return Read([=](Scene& s) {
    DWORD pid = 7;
    const DWORD thread = GetWindowThreadProcessId(s.Get(target), &pid);
    return Num(thread) + " " + Num(pid);
  });
}

Step MenuOf(int target) {
  return Read([=](Scene& s) { return Num(GetMenu(s.Get(target))); });
}

Step FirstByte() {
  return Read([](Scene& s) { return s.bytes().empty() ? std::string("none") : Num(s.bytes()[0]); });
}

Step RightBytes() {
  return Read([](Scene& s) {
    std::size_t right = 0;
    for (std::size_t i = 0; i < s.bytes().size(); ++i) right += s.bytes()[i] == OtherMemoryByte(i);
    return Num(static_cast<long long>(right));
  });
}

std::vector<Case> MakeTable(std::vector<Entry> entries) {
  std::vector<Case> cases;
  cases.reserve(entries.size());
  for (Entry& entry : entries) {
    cases.push_back(std::visit([](auto&& row) { return FromRow(std::move(row)); }, entry));
  }
  return cases;
}

}  // namespace idle::conformance
