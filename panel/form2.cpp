#include "idle/panel/form2.h"

#include <cctype>
#include <cstdint>

#include "idle/aol/core/chat.h"
#include "idle/aol/core/instant_message.h"
#include "idle/aol/core/window_ops.h"
#include "idle/platform/event_pump.h"

namespace idle {
namespace {

std::string Bullet(std::string_view rest) {
  std::string line(ChatBullet);
  line += rest;
  return line;
}

// The counter's text read as a number the way the panel always has: the leading digits, 0 when
// there are none. The counter holds only numbers that idle mode wrote.
std::int64_t LeadingNumber(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  // For "12a" the value goes 0, 1, 12, and the loop stops at the letter.
  std::int64_t value = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

void PanelTextBox::SetText(const std::string& text) {
  text_ = text;
  if (observer_) observer_(text_);
}

const std::vector<PanelLabel>& Form2Labels() {
  // Built once and kept until the program ends, so the pointers from label() and
  // LabelWithCaption() and the views from Form2ButtonCaptions() stay valid.
  static const std::vector<PanelLabel> labels = {
      {"Label10", 0, 0, 3015, 255, "                        dezeRe Vivi", true, true},
      {"Label11", 120, 360, 495, 255, "Help", true, true},
      {"Label1", 0, 600, 615, 255, "Reason:", true, false},
      {"Label9", 2280, 240, 495, 255, "toviK", true, true},
      {"Label7", 2160, 600, 375, 255, "adv", true, true},
      {"Label8", 2520, 600, 375, 255, "exit", true, true},
      {"Label4", 120, 840, 615, 255, "idle off", true, true},
      {"Label3", 720, 840, 615, 255, "idle on", true, true},
      {"Label5", 1440, 840, 615, 255, "ims off", true, true},
      {"Label6", 2040, 840, 615, 255, "ims on", true, true},
      {"Label2", 0, 1200, 4815, 495,
       "Anything Below Here Should Be Invisible While the Bot Is Running", false, false},
  };
  return labels;
}

std::vector<std::string_view> Form2ButtonCaptions() {
  std::vector<std::string_view> captions;
  for (const PanelLabel& label : Form2Labels()) {
    if (label.clickable && label.name != "Label10") captions.push_back(label.caption);
  }
  return captions;
}

Form2::Form2(PanelToolkit& toolkit)
    : toolkit_(toolkit),
      text1_("Text1", 240, 1680, 1095, 285, "1", false),
      text2_("Text2", 1440, 1680, 1215, 285, "0", false),
      text3_("Text3", 840, 360, 1095, 285, "", true),
      text4_("Text4", 2760, 1680, 1335, 285, "", false),
      lines_{
          {"Line1", 0, 0, 3000, 0},           {"Line2", 2040, 240, 2040, 840},
          {"Line3", 3000, 840, 2040, 840},    {"Line4", 2040, 480, 3000, 480},
          {"Line5", 720, 240, 720, 840},      {"Line6", 0, 840, 3000, 840},
          {"Line7", 1320, 840, 2040, 840},    {"Line8", 2040, 840, 2760, 840},
          {"Line9", 2160, 480, 3000, 480},    {"Line10", 2520, 840, 3000, 840},
          {"Line11", 2640, 840, 2040, 840},   {"Line12", 0, 1080, 2880, 1080},
          {"Line13", 2040, 480, 2760, 480},   {"Line14", 3000, 0, 3000, 1200},
          {"Line15", 2880, 1080, 3000, 1080}, {"Line16", 0, 240, 720, 240},
          {"Line17", 2040, 240, 3000, 240},   {"Line18", 0, 240, 3000, 240},
          {"Line19", 0, 600, 720, 600},
      },
      shape2_{"Shape2", 720, 240, 1335, 495} {}

void Form2::SetLeft(Twips left) {
  left_ = left;
  toolkit_.PlacePanel(left_, top_);
}

void Form2::SetTop(Twips top) {
  top_ = top;
  toolkit_.PlacePanel(left_, top_);
}

// Only notes the place: the window has already moved, so PlacePanel is not called.
void Form2::WindowMoved(Twips left, Twips top) {
  left_ = left;
  top_ = top;
}

void Form2::Load() {
  // AttachWindow has to come before this: hWnd() is 0 until then, and SetOnTop reaches the window
  // through it.
  SetOnTop(*this);
  toolkit_.ShowPanel();
}

const PanelLabel* Form2::label(std::string_view name) const {
  for (const PanelLabel& label : Form2Labels()) {
    if (label.name == name) return &label;
  }
  return nullptr;
}

const PanelLabel* Form2::LabelWithCaption(std::string_view caption) const {
  for (const PanelLabel& label : Form2Labels()) {
    if (label.caption == caption) return &label;
  }
  return nullptr;
}

// The characters behind name must outlive the handler, which may run for many minutes in idle
// mode: the comparisons below it still read them when it returns.
void Form2::Click(std::string_view name) {
  if (!Running()) return;
  if (name == "Label10") Label10Click();
  if (name == "Label11") Label11Click();
  if (name == "Label9") Label9Click();
  if (name == "Label8") Label8Click();
  if (name == "Label3") Label3Click();
  if (name == "Label4") Label4Click();
  if (name == "Label6") Label6Click();
  if (name == "Label5") Label5Click();
  if (name == "Label7") Label7Click();
}

bool Form2::Running() const { return !unloaded_ && !ProgramEnding(); }

bool Form2::PauseLoaded(int seconds) {
  Pause(seconds);
  return Running();
}

void Form2::ChatSendReason(const std::string& reason) {
  ChatSend(Bullet(" Reason:</font></font> " + (reason.empty() ? std::string("N/A") : reason)));
}

void Form2::Unload() {
  // Set before the toolkit is called, so a click that arrives while the panel is being taken down
  // finds Running() false.
  unloaded_ = true;
  toolkit_.UnloadPanel();
}

void Form2::Label10Click() { DragForm(*this); }

void Form2::Label11Click() {
  toolkit_.ShowMessageBox(std::string(kHelpText), std::string(kProgramTitle));
}

void Form2::Label9Click() {
  toolkit_.ShowMessageBox(std::string(kAboutText), std::string(kProgramTitle));
}

// An idle loop suspended beneath this handler ends as well: after Unload its PauseLoaded returns
// false and it posts nothing more.
void Form2::Label8Click() {
  ChatSend(Bullet(" t<b>o</b>viks <b>i</b>dle"));
  if (!PauseLoaded(1)) return;
  ChatSend(Bullet("<b></b>b<b>y:</b> <b>t</b>oviK"));
  if (!PauseLoaded(1)) return;
  ChatSend(Bullet("<b>unloaded"));
  SlideOffRight(*this);
  if (!Running()) return;  // an exit started during the slide has ended the program already
  Unload();
}

// "idle on": the announcement, then a cycle about once a minute until a cycle ends with the
// stop flag at "3". "idle off" and every other click run inside the pauses.
void Form2::Label3Click() {
  // Clears a "3" left by an earlier "idle off", which would end the new loop after one cycle.
  text2_.SetText("0");
  text1_.SetText("1");
  ChatSend(Bullet("<B> t</b>oviKs Idle"));
  if (!PauseLoaded(1)) return;
  ChatSend(Bullet(" " + GetUserScreenName() + " Is Now Idle"));
  if (!PauseLoaded(1)) return;
  ChatSendReason(text3_.Text());
  // The loop repeats this copy, because Text3 is emptied a second later and what the user types
  // there afterwards belongs to the next start.
  text4_.SetText(text3_.Text());
  if (!PauseLoaded(1)) return;
  text3_.SetText("");
  if (!PauseLoaded(59)) return;
  for (;;) {
    ChatSend(Bullet(" <B>t</b>oviKs Idle"));
    if (!PauseLoaded(1)) return;
    ChatSend(Bullet(" " + GetUserScreenName() + " Is Idle For " + text1_.Text() + "/Mins"));
    if (!PauseLoaded(1)) return;
    ChatSendReason(text4_.Text());
    // Raised after it was posted: the first cycle says 1 and leaves "2" for the next. A cycle
    // pauses 1 + 1 + 60 seconds, so the count is of cycles, not of measured minutes.
    text1_.SetText(std::to_string(LeadingNumber(text1_.Text()) + 1));
    if (!PauseLoaded(60)) return;
    // The flag is read only here, so a cycle already under way posts all its lines before the loop
    // stops.
    if (text2_.Text() == "3") return;
  }
}

void Form2::Label4Click() {
  // Written before the first pause, so the request to stop stands even if this handler returns
  // early.
  text2_.SetText("3");
  ChatSend(Bullet(" <B>t</b>oviKs Idle"));
  if (!PauseLoaded(1)) return;
  ChatSend(Bullet(" Idle  Off"));
  if (!PauseLoaded(1)) return;
  ChatSend(Bullet(" " + GetUserScreenName() + " Is No Longer Idle"));
}

// The recipient's name is the command: a message to $IM_ON switches the client's instant messages
// on, and $IM_OFF in Label5Click switches them off.
void Form2::Label6Click() {
  ChatSend(Bullet(" <B>ims</b>on"));
  SendInstantMessage("$IM_ON", "=)");
}

void Form2::Label5Click() {
  ChatSend(Bullet(" <B>ims</b>off"));
  SendInstantMessage("$IM_OFF", "=)");
}

// Posts much the same lines as the start of "exit" but leaves the panel loaded and idle mode's
// state untouched.
void Form2::Label7Click() {
  ChatSend(Bullet(" t<b>o</b>viks <b>i</b>dle"));
  if (!PauseLoaded(1)) return;
  ChatSend(Bullet(" <b></b>b<b>y:</b> <b>t</b>oviK"));
}

}  // namespace idle
