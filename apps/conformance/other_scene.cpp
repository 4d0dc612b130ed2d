// The second process's windows and memory, the same on every backend.

#include <string>

#include "idle/apps/conformance/window_maker.h"

namespace idle::conformance {

OtherScene MakeOtherScene(WindowMaker& maker) {
  OtherScene scene;
  scene.process_id = maker.ProcessId();
  WindowRequest top;
  top.class_name = "ConfOther";
  top.caption = kOtherCaption;
  top.place = {400, 300, 300, 250};
  scene.window = maker.Make(top);
  maker.SetMenuBar(scene.window, TableMenuBar());
  auto child = [&](const char* class_name, const char* text, int id, WindowRect place) {
    WindowRequest request;
    request.class_name = class_name;
    request.caption = text;
    request.parent = scene.window;
    request.id = id;
    request.place = place;
    return maker.Make(request);
  };
  scene.edit = child("Edit", kOtherEditText, 1, {10, 10, 200, 20});
  scene.button = child("Button", kOtherButtonText, 2, {10, 40, 80, 20});
  scene.label = child("Static", kOtherLabelText, 3, {100, 40, 80, 20});
  scene.list = child("ListBox", "", 4, {10, 70, 200, 120});
  for (const char* item : kOtherItems) {
    SendMessageA(scene.list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  }
  std::string bytes(kOtherMemorySize, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(OtherMemoryByte(i));
  scene.memory = maker.Allocate(bytes);
  return scene;
}

}  // namespace idle::conformance
