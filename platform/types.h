#pragma once
// The shared types of the program: window handles, twips, truth values, and the controls and
// forms that operations take. Each interface has a plain in-memory implementation for tests.

#include <cstdint>
#include <string>
#include <vector>

namespace idle {

// A 32-bit window handle; 0 means none. A lookup or message given 0 finds nothing, does nothing.
using Hwnd = std::uint32_t;

// Form places and sizes: 1/1440 inch, 15 to a pixel at 96 dots per inch.
using Twips = double;
constexpr double kTwipsPerPixelAt96Dpi = 15.0;

// A 16-bit truth value: true -1, false 0.
using Truth = std::int16_t;
constexpr Truth kTrue = -1;
constexpr Truth kFalse = 0;
constexpr Truth ToTruth(bool value) { return value ? kTrue : kFalse; }

// A list box or combo box of a form. Items count from 0. Nothing clears one.
class ListControl {
 public:
  virtual ~ListControl() = default;
  virtual void AddItem(const std::string& item) = 0;
  virtual int ListCount() const = 0;
  // The item's text; the empty text for an index outside the list.
  virtual std::string List(int index) const = 0;
  // For a combo box, the text shown in its edit field; for a list box, the selected item's text.
  virtual std::string Text() const = 0;
  // For a combo box, puts `text` into its edit field; a list box selects the item of that text,
  // if it holds one.
  virtual void SetText(const std::string& text) = 0;
};

// A text box of a form: read and replace its text.
class TextControl {
 public:
  virtual ~TextControl() = default;
  virtual std::string Text() const = 0;
  virtual void SetText(const std::string& text) = 0;
};

// A top-level window of the program's own, placed in twips.
class Form {
 public:
  virtual ~Form() = default;
  virtual Hwnd hWnd() const = 0;
  virtual std::string Caption() const = 0;
  virtual void SetCaption(const std::string& caption) = 0;
  virtual Twips Left() const = 0;
  virtual Twips Top() const = 0;
  virtual Twips Width() const = 0;
  virtual Twips Height() const = 0;
  virtual void SetLeft(Twips left) = 0;
  virtual void SetTop(Twips top) = 0;
};

class MemoryListControl : public ListControl {
 public:
  MemoryListControl() = default;
  explicit MemoryListControl(std::vector<std::string> items) : items_(std::move(items)) {}
  void AddItem(const std::string& item) override { items_.push_back(item); }
  int ListCount() const override { return static_cast<int>(items_.size()); }
  std::string List(int index) const override {
    return index >= 0 && index < ListCount() ? items_[index] : std::string();
  }
  std::string Text() const override { return text_; }
  // As a combo box: its edit field shows `text`, whether an item or not.
  void SetText(const std::string& text) override { text_ = text; }
  const std::vector<std::string>& items() const { return items_; }

 private:
  std::vector<std::string> items_;
  std::string text_;
};

class MemoryTextControl : public TextControl {
 public:
  MemoryTextControl() = default;
  explicit MemoryTextControl(std::string text) : text_(std::move(text)) {}
  std::string Text() const override { return text_; }
  void SetText(const std::string& text) override { text_ = text; }

 private:
  std::string text_;
};

class MemoryForm : public Form {
 public:
  MemoryForm(Hwnd hwnd, std::string caption, Twips left, Twips top, Twips width, Twips height)
      : hwnd_(hwnd),
        caption_(std::move(caption)),
        left_(left),
        top_(top),
        width_(width),
        height_(height) {}
  Hwnd hWnd() const override { return hwnd_; }
  std::string Caption() const override { return caption_; }
  void SetCaption(const std::string& caption) override { caption_ = caption; }
  Twips Left() const override { return left_; }
  Twips Top() const override { return top_; }
  Twips Width() const override { return width_; }
  Twips Height() const override { return height_; }
  void SetLeft(Twips left) override { left_ = left; }
  void SetTop(Twips top) override { top_ = top; }

 private:
  Hwnd hwnd_;
  std::string caption_;
  Twips left_, top_, width_, height_;
};

}  // namespace idle
