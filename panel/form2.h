#pragma once
// Form2, the idle panel: a borderless strip with label buttons, a reason box, three hidden text
// boxes that hold idle mode's state, nineteen lines and a rectangle. Its Click handlers post to
// the chat room that is open in the client, through the client access operations; a handler
// that pauses lets events run, so a click during the pause runs its handler to the end first.
// Toolkit-neutral: the toolkit shows the controls as described here and reports the clicks.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "idle/panel/toolkit.h"
#include "idle/platform/types.h"

namespace idle {

// A Windows colour value: 0x00BBGGRR.
using Colour = std::uint32_t;
constexpr Colour kPanelRed = 0x000080;
constexpr Colour kWhite = 0xFFFFFF;

// The markup that begins every chat line of the panel: the letter L in the Wingdings symbol
// font, then a switch to Tahoma. The face names have no closing quote; the client renders it.
inline constexpr std::string_view ChatBullet =
    "<font face=\"wingdings>L</font><font face=\"tahoma>";

// The texts of the message boxes and their title.
inline constexpr std::string_view kProgramTitle = "idle";
inline constexpr std::string_view kHelpText = "email me at idle-panel@example.org";
inline constexpr std::string_view kAboutText = "idle 1.00, the chat room idle panel, by toviK";

struct PanelLabel {
  std::string name;
  Twips left, top, width, height;
  std::string caption;
  bool use_panel_colours;  // white on the panel's red; otherwise the toolkit's defaults
  bool clickable;          // has a Click handler
};

// The panel's labels as designed; every Form2 shows these.
const std::vector<PanelLabel>& Form2Labels();

// The captions a person clicks: those of the clickable labels but the title strip, whose Click
// starts a move by the mouse.
std::vector<std::string_view> Form2ButtonCaptions();

// A single-line text box; the toolkit keeps its shown text in step through the observer.
class PanelTextBox : public TextControl {
 public:
  PanelTextBox(std::string name, Twips left, Twips top, Twips width, Twips height, std::string text,
               bool visible)
      : name_(std::move(name)),
        left_(left),
        top_(top),
        width_(width),
        height_(height),
        text_(std::move(text)),
        visible_(visible) {}

  std::string Text() const override { return text_; }
  // Replaces the text and tells the observer (the toolkit's box).
  void SetText(const std::string& text) override;
  // The user's typing: replaces the text without telling the observer, which already shows it.
  void UserTyped(const std::string& text) { text_ = text; }
  void SetObserver(std::function<void(const std::string&)> observer) {
    observer_ = std::move(observer);
  }

  const std::string& name() const { return name_; }
  Twips left() const { return left_; }
  Twips top() const { return top_; }
  Twips width() const { return width_; }
  Twips height() const { return height_; }
  bool visible() const { return visible_; }

 private:
  std::string name_;
  Twips left_, top_, width_, height_;
  std::string text_;
  bool visible_;
  std::function<void(const std::string&)> observer_;
};

// A line one unit wide from (x1, y1) to (x2, y2), in the toolkit's default colour.
struct PanelLine {
  std::string name;
  Twips x1, y1, x2, y2;
};

// A rectangle outline in the toolkit's default colour.
struct PanelShape {
  std::string name;
  Twips left, top, width, height;
};

class Form2 : public Form {
 public:
  explicit Form2(PanelToolkit& toolkit);
  Form2(const Form2&) = delete;
  Form2& operator=(const Form2&) = delete;

  // Form: the panel's own top-level window on the desktop and its place in twips. SetLeft and
  // SetTop move the toolkit's window.
  Hwnd hWnd() const override { return hwnd_; }
  std::string Caption() const override { return caption_; }
  // The caption is the form's own: the borderless panel shows none.
  void SetCaption(const std::string& caption) override { caption_ = caption; }
  Twips Left() const override { return left_; }
  Twips Top() const override { return top_; }
  Twips Width() const override { return 3045; }
  Twips Height() const override { return 1095; }
  void SetLeft(Twips left) override;
  void SetTop(Twips top) override;
  Colour BackColour() const { return kPanelRed; }

  // The handle of the panel's window on the desktop, so that the window operations (SetOnTop,
  // SetNotOnTop, DragForm) reach it: the toolkit's own window, or the one that stands for it
  // (PanelWindow).
  void AttachWindow(Hwnd hwnd) { hwnd_ = hwnd; }
  // The toolkit reports where the user moved the window.
  void WindowMoved(Twips left, Twips top);

  // The start of the program: the panel goes on top, then it is shown.
  void Load();
  bool unloaded() const { return unloaded_; }

  // A Click on the label named `name` ("Label3"); labels without a handler, and every label
  // once the panel is unloaded or the program has ended, do nothing.
  void Click(std::string_view name);
  // The label whose caption is exactly `caption`, or null.
  const PanelLabel* LabelWithCaption(std::string_view caption) const;

  void Label10Click();  // the title strip: drag the panel
  void Label11Click();  // "Help"
  void Label9Click();   // "toviK": About
  void Label8Click();   // "exit"
  void Label3Click();   // "idle on"
  void Label4Click();   // "idle off"
  void Label6Click();   // "ims on"
  void Label5Click();   // "ims off"
  void Label7Click();   // "adv"

  const std::vector<PanelLabel>& labels() const { return Form2Labels(); }
  const PanelLabel* label(std::string_view name) const;
  std::vector<PanelTextBox*> text_boxes() { return {&text1_, &text2_, &text3_, &text4_}; }
  const std::vector<PanelLine>& lines() const { return lines_; }
  const PanelShape& shape2() const { return shape2_; }

  PanelTextBox& Text1() { return text1_; }  // minute counter
  PanelTextBox& Text2() { return text2_; }  // stop flag: "3" asks idle mode to stop
  PanelTextBox& Text3() { return text3_; }  // the reason the user types
  PanelTextBox& Text4() { return text4_; }  // the reason of the running idle mode

 private:
  // True while the panel is loaded and the program has not ended (the event pump's end).
  bool Running() const;
  // Pause, then Running(): a handler that was suspended when the panel was unloaded or the
  // program ended returns there and posts nothing more.
  bool PauseLoaded(int seconds);
  void ChatSendReason(const std::string& reason);
  void Unload();

  PanelToolkit& toolkit_;
  Hwnd hwnd_ = 0;
  std::string caption_ = "dezere vivi";
  Twips left_ = 6465;
  Twips top_ = 5595;
  bool unloaded_ = false;
  PanelTextBox text1_, text2_, text3_, text4_;
  std::vector<PanelLine> lines_;
  PanelShape shape2_;
};

}  // namespace idle
