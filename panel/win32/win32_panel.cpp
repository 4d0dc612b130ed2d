// The panel on user32. Our headers come first and <windows.h> last, since it defines many of
// our names as macros; where the platform's types and the Windows ones share a name (HANDLE,
// HMENU, POINT), the Windows one is written with "::".
//
// The labels are windows of their own, so that they have captions that others can read and a
// place that takes the mouse; each draws the form's lines and rectangle where they cross it, so
// that the figures run on unbroken over the labels, as one drawing of the form.

#include "idle/panel/win32/win32_panel.h"

#include <vector>

#include "idle/panel/panel_window.h"
#include "idle/panel/win32/win32_screen.h"
#include "idle/platform/codepage.h"
#include "idle/platform/event_pump.h"

// <windows.h> after ours.
// clang-format off
#include <windows.h>
#include "idle/platform/win32/convert_win32.h"
// clang-format on

namespace idle {
namespace {

// Posted by a label to the panel when it is clicked: wParam is its index in Form2Labels().
constexpr UINT kClickMessage = WM_APP + 1;
// The control ids of the text boxes, in the order of Form2::text_boxes().
constexpr int kFirstBoxId = 100;

HINSTANCE Instance() { return ::GetModuleHandleA(nullptr); }

RECT ToRect(const PixelRect& r) { return RECT{r.x, r.y, r.x + r.width, r.y + r.height}; }

// The program's icon, the first of its resources, in the size of the two system metrics; null
// when it has none. Shared: the system keeps it for the program's lifetime.
HICON ProgramIcon(int width_metric, int height_metric) {
  return static_cast<HICON>(::LoadImageA(Instance(), MAKEINTRESOURCEA(1), IMAGE_ICON,
                                         ::GetSystemMetrics(width_metric),
                                         ::GetSystemMetrics(height_metric), LR_SHARED));
}

// The toolkit's default font: the system's default font for controls.
LOGFONTA DefaultFont() {
  LOGFONTA font{};
  ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
  return font;
}

// Keeps what CreateWindowEx was given to pass on in the window's user data.
void KeepCreateParam(HWND hwnd, LPARAM lparam) {
  const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lparam);
  ::SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
}

// The object a window procedure serves its window for: the one CreateWindowEx was given, kept in
// the window's user data from its first message on; null before and after.
template <typename T>
T* ObjectOf(HWND hwnd, UINT msg, LPARAM lparam) {
  if (msg == WM_NCCREATE) KeepCreateParam(hwnd, lparam);
  return reinterpret_cast<T*>(::GetWindowLongPtrA(hwnd, GWLP_USERDATA));
}

// WM_NCDESTROY, a window's last message: it serves its object no more.
template <typename T>
void Forget(HWND hwnd, T* object) {
  ::SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
  object->hwnd = nullptr;
}

// Answers WM_PAINT with `paint`, given the window's device context.
template <typename Paint>
LRESULT Painted(HWND hwnd, Paint paint) {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(hwnd, &ps);
  paint(dc);
  ::EndPaint(hwnd, &ps);
  return 0;
}

bool RegisterWindowClass(const char* name, WNDPROC proc) {
  WNDCLASSEXA window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = proc;
  window_class.hInstance = Instance();
  window_class.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
  window_class.lpszClassName = name;
  return ::RegisterClassExA(&window_class) != 0;
}

// The classes of the panel and its labels, once for the process.
void RegisterClasses(WNDPROC panel_proc, WNDPROC label_proc) {
  static const bool registered = RegisterWindowClass(kPanelWindowClass, panel_proc) &&
                                 RegisterWindowClass(kLabelWindowClass, label_proc);
  (void)registered;
}

}  // namespace

// The window and what it is drawn with. Each label window keeps its Label in its user data,
// the panel window its Windows.
struct Win32Panel::Windows {
  struct Label {
    Windows* windows = nullptr;
    std::size_t index = 0;  // in Form2Labels()
    PixelRect place;        // in the panel's client area
    HWND hwnd = nullptr;
    bool pressed = false;  // the left button went down over it and has not come up
  };
  struct Box {
    PanelTextBox* box = nullptr;
    HWND hwnd = nullptr;
  };

  explicit Windows(Win32Panel& panel) : panel(panel) {}
  ~Windows() {
    DetachBoxes();
    if (hwnd != nullptr) ::DestroyWindow(hwnd);
    if (label_font != nullptr) ::DeleteObject(label_font);
    if (background != nullptr) ::DeleteObject(background);
  }

  void Create();
  HFONT FittingLabelFont() const;
  void Paint(HDC dc) const;
  void PaintLabel(const Label& label, HDC dc) const;
  void BoxChanged(HWND edit);
  void Moved();
  void DetachBoxes();
  static LRESULT CALLBACK PanelProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
  static LRESULT CALLBACK LabelProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);

  Win32Panel& panel;
  HWND hwnd = nullptr;
  std::vector<Label> labels;
  std::vector<Box> boxes;
  HFONT default_font = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
  HFONT label_font = nullptr;
  HBRUSH background = nullptr;
  bool placing = false;       // our own SetWindowPos: its WM_MOVE is no move by the user
  bool setting_text = false;  // our own SetWindowText: its EN_CHANGE is no typing
};

void Win32Panel::Windows::Create() {
  RegisterClasses(PanelProc, LabelProc);
  Form2& form = panel.form_;
  const Dpi dpi = panel.dpi_;
  background = ::CreateSolidBrush(form.BackColour());  // a colour value is a COLORREF
  const PixelRect place = RectToPixels(form.Left(), form.Top(), form.Width(), form.Height(), dpi);
  // A tool window has no task bar button; the form's Load puts it on top before it is first
  // shown, and it is made so from the start.
  hwnd = ::CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kPanelWindowClass,
                           Utf8ToAnsi(form.Caption()).c_str(), WS_POPUP | WS_CLIPCHILDREN, place.x,
                           place.y, place.width, place.height, nullptr, nullptr, Instance(), this);
  if (hwnd == nullptr) return;
  form.AttachWindow(win32::FromHwnd(hwnd));
  // The program's icon, in the sizes the system shows.
  if (HICON icon = ProgramIcon(SM_CXICON, SM_CYICON)) {
    ::SendMessageA(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
  }
  if (HICON icon = ProgramIcon(SM_CXSMICON, SM_CYSMICON)) {
    ::SendMessageA(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  }

  label_font = FittingLabelFont();
  const std::vector<PanelLabel>& specs = form.labels();
  labels.resize(specs.size());  // never again: the windows keep pointers to their Label
  for (std::size_t i = 0; i < specs.size(); ++i) {
    const PanelLabel& spec = specs[i];
    Label& label = labels[i];
    label.windows = this;
    label.index = i;
    label.place = RectToPixels(spec.left, spec.top, spec.width, spec.height, dpi);
    label.hwnd =
        ::CreateWindowExA(0, kLabelWindowClass, Utf8ToAnsi(spec.caption).c_str(),
                          WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, label.place.x, label.place.y,
                          label.place.width, label.place.height, hwnd, nullptr, Instance(), &label);
  }
  int id = kFirstBoxId;
  for (PanelTextBox* box : form.text_boxes()) {
    const PixelRect r = RectToPixels(box->left(), box->top(), box->width(), box->height(), dpi);
    HWND edit = ::CreateWindowExA(WS_EX_CLIENTEDGE, "Edit", Utf8ToAnsi(box->Text()).c_str(),
                                  WS_CHILD | WS_CLIPSIBLINGS | WS_TABSTOP | ES_AUTOHSCROLL |
                                      (box->visible() ? WS_VISIBLE : 0),
                                  r.x, r.y, r.width, r.height, hwnd,
                                  reinterpret_cast<::HMENU>(static_cast<INT_PTR>(id++)), Instance(),
                                  nullptr);
    if (edit == nullptr) continue;
    ::SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(default_font), FALSE);
    // The boxes stay above the labels and lines, so that typing is never covered.
    ::SetWindowPos(edit, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    boxes.push_back({box, edit});
    box->SetObserver([this, edit](const std::string& text) {
      setting_text = true;
      ::SetWindowTextA(edit, Utf8ToAnsi(text).c_str());
      setting_text = false;
    });
  }
}

// The toolkit's default font, made small enough that every label button's caption (and
// "Reason:") fits its width, as the small captions did in the font they were laid out for.
HFONT Win32Panel::Windows::FittingLabelFont() const {
  LOGFONTA font = DefaultFont();
  // The system's font is made for the screen; a panel laid out for other dots per inch has it
  // scaled to them.
  font.lfHeight = ::MulDiv(font.lfHeight, panel.dpi_.y, ScreenDpi().y);
  // No smaller than 8 pixels at 96 dots per inch, which still reads.
  const int smallest = ::MulDiv(8, panel.dpi_.y, 96);
  const int sign = font.lfHeight < 0 ? -1 : 1;
  HDC dc = ::GetDC(hwnd);
  HFONT made = nullptr;
  for (int height = font.lfHeight * sign;; --height) {
    if (made != nullptr) ::DeleteObject(made);
    font.lfHeight = height * sign;
    made = ::CreateFontIndirectA(&font);
    if (height <= smallest || made == nullptr) break;
    HGDIOBJ before = ::SelectObject(dc, made);
    bool fits = true;
    for (const PanelLabel& label : panel.form_.labels()) {
      if ((!label.clickable && label.name != "Label1") || label.name == "Label10") continue;
      SIZE size{};
      const std::string caption = Utf8ToAnsi(label.caption);
      ::GetTextExtentPoint32A(dc, caption.c_str(), static_cast<int>(caption.size()), &size);
      if (size.cx > TwipsToPixels(label.width, panel.dpi_.x)) fits = false;
    }
    ::SelectObject(dc, before);
    if (fits) break;
  }
  ::ReleaseDC(hwnd, dc);
  return made;
}

// The lines and the rectangle, one unit wide, in the toolkit's default colour for them, in the
// panel's client coordinates: a label draws them too, with its origin moved to its place.
void Win32Panel::Windows::Paint(HDC dc) const {
  const Form2& form = panel.form_;
  const Dpi dpi = panel.dpi_;
  const COLORREF colour = ::GetSysColor(COLOR_WINDOWTEXT);
  HPEN pen = ::CreatePen(PS_SOLID, 0, colour);
  HGDIOBJ old_pen = ::SelectObject(dc, pen);
  HGDIOBJ old_brush = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
  for (const PanelLine& line : form.lines()) {
    const PixelLine p = LineToPixels(line.x1, line.y1, line.x2, line.y2, dpi);
    ::MoveToEx(dc, p.x1, p.y1, nullptr);
    ::LineTo(dc, p.x2, p.y2);
    ::SetPixelV(dc, p.x2, p.y2, colour);  // LineTo leaves out the last point
  }
  const PanelShape& shape = form.shape2();
  const RECT r = ToRect(RectToPixels(shape.left, shape.top, shape.width, shape.height, dpi));
  ::Rectangle(dc, r.left, r.top, r.right, r.bottom);
  ::SelectObject(dc, old_brush);
  ::SelectObject(dc, old_pen);
  ::DeleteObject(pen);
}

void Win32Panel::Windows::PaintLabel(const Label& label, HDC dc) const {
  const PanelLabel& spec = panel.form_.labels()[label.index];
  RECT client;
  ::GetClientRect(label.hwnd, &client);
  const COLORREF back =
      spec.use_panel_colours ? panel.form_.BackColour() : ::GetSysColor(COLOR_BTNFACE);
  const COLORREF text = spec.use_panel_colours ? kWhite : ::GetSysColor(COLOR_BTNTEXT);
  HBRUSH brush = ::CreateSolidBrush(back);
  ::FillRect(dc, &client, brush);
  ::DeleteObject(brush);
  HGDIOBJ old_font = ::SelectObject(dc, spec.use_panel_colours ? label_font : default_font);
  ::SetTextColor(dc, text);
  ::SetBkMode(dc, TRANSPARENT);
  TEXTMETRICA metrics{};
  ::GetTextMetricsA(dc, &metrics);
  // A label as tall as two lines of its font wraps its words; the others keep their spaces.
  const UINT wrap = client.bottom >= 2 * metrics.tmHeight ? DT_WORDBREAK : DT_SINGLELINE;
  std::string caption = Utf8ToAnsi(spec.caption);
  ::DrawTextA(dc, caption.c_str(), static_cast<int>(caption.size()), &client,
              DT_LEFT | DT_TOP | DT_NOPREFIX | wrap);
  ::SelectObject(dc, old_font);
  ::POINT origin;
  ::SetViewportOrgEx(dc, -label.place.x, -label.place.y, &origin);
  Paint(dc);
  ::SetViewportOrgEx(dc, origin.x, origin.y, nullptr);
}

void Win32Panel::Windows::BoxChanged(HWND edit) {
  if (setting_text) return;
  for (const Box& box : boxes) {
    if (box.hwnd != edit) continue;
    std::string text(::GetWindowTextLengthA(edit) + 1, '\0');
    text.resize(::GetWindowTextA(edit, text.data(), static_cast<int>(text.size())));
    box.box->UserTyped(AnsiToUtf8(text));
  }
}

// Where the window went, when something else than the program moved it: the system's move by
// the mouse, or another program.
void Win32Panel::Windows::Moved() {
  if (placing || panel.unloaded_) return;
  RECT r;
  if (!::GetWindowRect(hwnd, &r)) return;
  panel.form_.WindowMoved(PixelsToTwips(r.left, panel.dpi_.x), PixelsToTwips(r.top, panel.dpi_.y));
}

void Win32Panel::Windows::DetachBoxes() {
  for (const Box& box : boxes) box.box->SetObserver(nullptr);
  boxes.clear();
}

LRESULT CALLBACK Win32Panel::Windows::PanelProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  Windows* windows = ObjectOf<Windows>(hwnd, msg, lparam);
  if (windows == nullptr) return ::DefWindowProcA(hwnd, msg, wparam, lparam);
  switch (msg) {
    case WM_PAINT:
      return Painted(hwnd, [&](HDC dc) { windows->Paint(dc); });
    case WM_ERASEBKGND: {
      RECT client;
      ::GetClientRect(hwnd, &client);
      ::FillRect(reinterpret_cast<HDC>(wparam), &client, windows->background);
      return 1;
    }
    case WM_SETFOCUS:
      // Typing goes to the reason box, the one box that is shown.
      for (const auto& box : windows->boxes) {
        if (box.box->visible()) {
          ::SetFocus(box.hwnd);
          break;
        }
      }
      return 0;
    case WM_COMMAND:
      if (HIWORD(wparam) == EN_CHANGE) windows->BoxChanged(reinterpret_cast<HWND>(lparam));
      return 0;
    case WM_MOVE:
      windows->Moved();
      return 0;
    case kClickMessage:
      windows->panel.Clicked(static_cast<std::size_t>(wparam));
      return 0;
    case WM_DESTROY:
      // Its boxes go with it. (The panel may be going too: only the windows' own things here.)
      windows->DetachBoxes();
      windows->panel.WindowGone();
      return 0;
    case WM_NCDESTROY:
      Forget(hwnd, windows);
      break;
  }
  return ::DefWindowProcA(hwnd, msg, wparam, lparam);
}

LRESULT CALLBACK Win32Panel::Windows::LabelProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  Label* label = ObjectOf<Label>(hwnd, msg, lparam);
  if (label == nullptr) return ::DefWindowProcA(hwnd, msg, wparam, lparam);
  switch (msg) {
    case WM_PAINT:
      return Painted(hwnd, [&](HDC dc) { label->windows->PaintLabel(*label, dc); });
    case WM_ERASEBKGND:
      return 1;  // WM_PAINT fills it
    case WM_GETFONT: {
      const bool own = label->windows->panel.form_.labels()[label->index].use_panel_colours;
      return reinterpret_cast<LRESULT>(own ? label->windows->label_font
                                           : label->windows->default_font);
    }
    case WM_LBUTTONDOWN:
      ::SetCapture(hwnd);  // the release comes here even when it is elsewhere
      label->pressed = true;
      return 0;
    case WM_LBUTTONUP: {
      const bool pressed = label->pressed;
      label->pressed = false;
      if (::GetCapture() == hwnd) ::ReleaseCapture();
      RECT client;
      ::GetClientRect(hwnd, &client);
      const ::POINT at{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
      // The handler runs from the queue, once the mouse's own handling is over; a handler that
      // waits never holds the system inside it.
      if (pressed && ::PtInRect(&client, at)) {
        ::PostMessageA(label->windows->hwnd, kClickMessage, label->index, 0);
      }
      return 0;
    }
    case WM_CAPTURECHANGED:
      // Another window took the mouse (a press again while it holds it changes nothing).
      if (reinterpret_cast<HWND>(lparam) != hwnd) label->pressed = false;
      return 0;
    case WM_NCDESTROY:
      Forget(hwnd, label);
      break;
  }
  return ::DefWindowProcA(hwnd, msg, wparam, lparam);
}

Win32Panel::Win32Panel() : Win32Panel(ScreenDpi()) {}

Win32Panel::Win32Panel(Dpi dpi)
    : form_(*this), dpi_(dpi), windows_(std::make_unique<Windows>(*this)) {
  windows_->Create();
}

Win32Panel::~Win32Panel() {
  unloaded_ = true;  // no call back while the window goes
  windows_.reset();
}

void Win32Panel::Clicked(std::size_t index) {
  if (unloaded_ || index >= form_.labels().size()) return;
  // The queue may deliver the click while a wait blocks or a system loop runs (a message box):
  // the handler is a frame of its own, with its own budget for its waits.
  HandlerFrame frame;
  form_.Click(form_.labels()[index].name);
}

void Win32Panel::WindowGone() {
  if (unloaded_) return;
  unloaded_ = true;
  if (on_unload_) on_unload_();
}

void Win32Panel::ShowPanel() {
  if (windows_->hwnd == nullptr) return;
  ::ShowWindow(windows_->hwnd, SW_SHOW);
  ::UpdateWindow(windows_->hwnd);
}

void Win32Panel::PlacePanel(Twips left, Twips top) {
  if (windows_->hwnd == nullptr) return;
  windows_->placing = true;
  ::SetWindowPos(windows_->hwnd, nullptr, TwipsToPixels(left, dpi_.x), TwipsToPixels(top, dpi_.y),
                 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  windows_->placing = false;
}

void Win32Panel::SetPanelOnTop(bool on_top) {
  if (windows_->hwnd == nullptr) return;
  ::SetWindowPos(windows_->hwnd, on_top ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void Win32Panel::MovePanelByMouse() {
  if (windows_->hwnd == nullptr || !::IsWindowVisible(windows_->hwnd)) return;
  // The system's move by the caption: it follows the mouse until the button is released, and
  // every WM_MOVE on the way tells the form.
  ::ReleaseCapture();
  ::SendMessageA(windows_->hwnd, WM_SYSCOMMAND, SC_MOVE | 2, 0);
}

void Win32Panel::ShowMessageBox(const std::string& text, const std::string& title) {
  // Owned by the panel, so modal to it and above it; the client's windows beside it belong to
  // another program and go on.
  ::MessageBoxA(windows_->hwnd, Utf8ToAnsi(text).c_str(), Utf8ToAnsi(title).c_str(), MB_OK);
}

void Win32Panel::UnloadPanel() {
  if (unloaded_) return;
  unloaded_ = true;
  windows_->DetachBoxes();
  if (windows_->hwnd != nullptr) ::DestroyWindow(windows_->hwnd);
  if (on_unload_) on_unload_();
}

}  // namespace idle
