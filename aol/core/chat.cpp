#include "idle/aol/core/chat.h"

#include "idle/aol/core/client_tree.h"
#include "idle/aol/core/window_ops.h"
#include "idle/platform/api.h"
#include "idle/text/text_utils.h"
#include "idle/text/utf8.h"

namespace idle {

bool IsChatRoom(Hwnd window) {
  // All four lookups are made, as the client's own tools do; a room needs each class.
  const Hwnd rich = FindChild(window, 0, "RICHCNTL", nullptr);
  const Hwnd list = FindChild(window, 0, "_AOL_Listbox", nullptr);
  const Hwnd icon = FindChild(window, 0, "_AOL_Icon", nullptr);
  const Hwnd label = FindChild(window, 0, "_AOL_Static", nullptr);
  return rich != 0 && list != 0 && icon != 0 && label != 0;
}

Hwnd FindChatRoom() { return FindClientWindow(IsChatRoom); }

std::vector<Hwnd> FindChatRooms() {
  std::vector<Hwnd> rooms;
  const Hwnd area = FindMdiArea();
  for (Hwnd child = FindChild(area, 0, "AOL Child", nullptr); child != 0;
       child = FindChild(area, child, "AOL Child", nullptr)) {
    if (IsChatRoom(child)) rooms.push_back(child);
  }
  return rooms;
}

void ChatSend(const std::string& line) {
  const Hwnd room = FindChatRoom();
  const Hwnd view = FindChild(room, 0, "RICHCNTL", nullptr);
  const Hwnd input = FindChild(room, view, "RICHCNTL", nullptr);
  SendMessageA(input, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(line.c_str()));
  SendMessageA(input, WM_CHAR, 13, 0);
}

void ChatSendLines(const std::string& text) {
  if (FindChatRoom() == 0 || text.empty()) return;
  constexpr std::size_t kShortest = 4;  // characters: shorter lines are not worth a post
  constexpr std::size_t kLongest = 92;
  const std::int32_t n = CountLines(text);
  int counter = 1;
  for (std::int32_t j = 1; j <= n; ++j) {
    std::string line = GetLine(text, j);
    if (utf8::CharCount(line) >= kShortest) {
      // Cutting by characters never splits a letter: 93 two-byte letters, 186 bytes, shrink to 92
      // letters, 184 bytes.
      line.resize(utf8::ByteOffsetOfChar(line, kLongest));
      ChatSend(line);
      Pause(1);
    }
    if (++counter > 4) {
      counter = 1;
      Pause(0);
    }
  }
}

std::string GetUserScreenName() {
  static constexpr std::string_view kWelcome = "Welcome, ";
  const Hwnd area = FindMdiArea();
  for (Hwnd child = FindChild(area, 0, "AOL Child", nullptr); child != 0;
       child = FindChild(area, child, "AOL Child", nullptr)) {
    const std::string caption = GetWindowCaption(child);
    if (caption.compare(0, kWelcome.size(), kWelcome) != 0) continue;
    // The name runs to the first "!"; a caption without one gives the rest of it.
    const std::size_t bang = caption.find('!', kWelcome.size());
    return caption.substr(kWelcome.size(),
                          bang == std::string::npos ? std::string::npos : bang - kWelcome.size());
  }
  return {};
}

}  // namespace idle
