#include "idle/panel/qt/qt_panel.h"

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <QCloseEvent>
#include <QCursor>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "idle/panel/qt/qt_event_source.h"
#include "idle/panel/qt/qt_icon.h"
#include "idle/panel/qt/qt_screen.h"

namespace idle {
namespace {

// A tool window has no task bar button on most desktops; the window manager's own hints say so
// to every one. The states go onto the window before it is first mapped, where the window
// manager reads them.
void SkipTaskBar(QWidget& widget) {
  if (QGuiApplication::platformName() != "xcb") return;  // offscreen, Wayland: nothing to say
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
  if (connection == nullptr) return;
  const auto atom = [connection](const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t result =
        reply != nullptr ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(reply);
    return result;
  };
  const xcb_atom_t states[] = {atom("_NET_WM_STATE_SKIP_TASKBAR"),
                               atom("_NET_WM_STATE_SKIP_PAGER")};
  xcb_change_property(connection, XCB_PROP_MODE_APPEND, static_cast<xcb_window_t>(widget.winId()),
                      atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 32, 2, states);
  xcb_flush(connection);
}

QColor ToQColor(Colour colour) {
  return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

// The toolkit's default font, made small enough that every label's caption fits its width, as
// the panel's small captions did in the font they were laid out for.
QFont FittingFont(const Form2& form, QFont font) {
  for (int size = QFontInfo(font).pixelSize(); size > 8; --size) {
    font.setPixelSize(size);
    const QFontMetrics metrics(font);
    bool fits = true;
    for (const PanelLabel& label : form.labels()) {
      if (!label.clickable && label.name != "Label1") continue;
      if (label.name == "Label10") continue;
      if (metrics.horizontalAdvance(QString::fromStdString(label.caption)) >
          TwipsToPixelsX(label.width)) {
        fits = false;
      }
    }
    if (fits) break;
  }
  return font;
}

QRect ToPixels(Twips left, Twips top, Twips width, Twips height) {
  const int x = TwipsToPixelsX(left);
  const int y = TwipsToPixelsY(top);
  return QRect(x, y, TwipsToPixelsX(left + width) - x, TwipsToPixelsY(top + height) - y);
}

// A label that takes a Click when the left mouse button is released over it, after it was
// pressed over it. The handler runs from the event loop once the mouse event is delivered, so
// that a handler that waits never holds Qt inside its mouse handling.
class ClickLabel : public QLabel {
 public:
  ClickLabel(const QString& text, QWidget* parent, std::function<void()> on_click)
      : QLabel(text, parent), on_click_(std::move(on_click)) {}

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) pressed_ = true;
    event->accept();
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    event->accept();
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click && on_click_) QTimer::singleShot(0, this, on_click_);
  }

 private:
  std::function<void()> on_click_;
  bool pressed_ = false;
};

// Draws the form's lines and rectangle above the labels, in the toolkit's default colour; the
// mouse goes through it.
class LinesOverlay : public QWidget {
 public:
  LinesOverlay(const Form2& form, QWidget* parent) : QWidget(parent), form_(form) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::WindowText), 0));
    for (const PanelLine& line : form_.lines()) {
      painter.drawLine(TwipsToPixelsX(line.x1), TwipsToPixelsY(line.y1), TwipsToPixelsX(line.x2),
                       TwipsToPixelsY(line.y2));
    }
    const PanelShape& shape = form_.shape2();
    const QRect rect = ToPixels(shape.left, shape.top, shape.width, shape.height);
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
  }

 private:
  const Form2& form_;
};

}  // namespace

// The panel's top-level window: the form's controls, and the move by the mouse, during which
// it holds the mouse and follows it until the next click.
class PanelWidget : public QWidget {
 public:
  explicit PanelWidget(QtPanel& panel) : QWidget(nullptr), panel_(panel) {
    Form2& form = panel.form();
    setWindowTitle(QString::fromStdString(form.Caption()));
    setWindowIcon(PanelIcon());
    // A tool window has no task bar button. It is made on top from the start, as the form's
    // Load puts it there before it is first shown.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_QuitOnClose, false);
    QPalette panel_palette = palette();
    panel_palette.setColor(QPalette::Window, ToQColor(form.BackColour()));
    setPalette(panel_palette);
    setAutoFillBackground(true);
    setGeometry(ToPixels(form.Left(), form.Top(), form.Width(), form.Height()));
    setFixedSize(size());
    setFont(FittingFont(form, font()));

    for (const PanelLabel& spec : form.labels()) {
      const std::string name = spec.name;
      auto* label = new ClickLabel(
          QString::fromStdString(spec.caption), this,
          spec.clickable ? std::function<void()>([this, name] { panel_.Clicked(name); })
                         : std::function<void()>());
      label->setObjectName(QString::fromStdString(spec.name));
      label->setTextFormat(Qt::PlainText);
      label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      label->setGeometry(ToPixels(spec.left, spec.top, spec.width, spec.height));
      label->setAutoFillBackground(true);
      QPalette label_palette = QWidget::palette();
      if (spec.use_panel_colours) {
        label_palette.setColor(QPalette::Window, ToQColor(form.BackColour()));
        label_palette.setColor(QPalette::WindowText, ToQColor(kWhite));
      } else {
        label_palette = QPalette();  // the toolkit's defaults
      }
      label->setPalette(label_palette);
      labels_.push_back(label);
    }
    for (PanelTextBox* box : form.text_boxes()) {
      auto* edit = new QLineEdit(QString::fromStdString(box->Text()), this);
      edit->setObjectName(QString::fromStdString(box->name()));
      edit->setPalette(QPalette());
      edit->setGeometry(ToPixels(box->left(), box->top(), box->width(), box->height()));
      edit->setVisible(box->visible());
      QObject::connect(edit, &QLineEdit::textEdited, edit,
                       [box](const QString& text) { box->UserTyped(text.toStdString()); });
      box->SetObserver([edit](const std::string& text) {
        const QString shown = QString::fromStdString(text);
        if (edit->text() != shown) edit->setText(shown);
      });
      boxes_.push_back(edit);
    }
    overlay_ = new LinesOverlay(form, this);
    overlay_->setPalette(QPalette());
    overlay_->setGeometry(rect());
    overlay_->raise();
    // The boxes stay above the lines so that typing is never covered.
    for (QLineEdit* edit : boxes_) edit->raise();
  }

  ~PanelWidget() override {
    for (PanelTextBox* box : panel_.form().text_boxes()) box->SetObserver(nullptr);
  }

  QLabel* label(std::string_view name) const {
    for (QLabel* label : labels_) {
      if (label->objectName().toStdString() == name) return label;
    }
    return nullptr;
  }
  QLineEdit* box(std::string_view name) const {
    for (QLineEdit* edit : boxes_) {
      if (edit->objectName().toStdString() == name) return edit;
    }
    return nullptr;
  }

  void StartMove() {
    moving_ = true;
    grab_offset_ = QCursor::pos() - pos();
    setMouseTracking(true);
    grabMouse();
  }
  void EndMove() {
    moving_ = false;
    releaseMouse();
    setMouseTracking(false);
  }
  bool moving() const { return moving_; }

 protected:
  void mouseMoveEvent(QMouseEvent* event) override {
    if (moving_) move(event->globalPosition().toPoint() - grab_offset_);
  }
  void mousePressEvent(QMouseEvent* event) override { event->accept(); }
  void mouseReleaseEvent(QMouseEvent* event) override {
    event->accept();
    if (moving_) {
      move(event->globalPosition().toPoint() - grab_offset_);
      moving_ = false;
    }
  }
  // The window manager's close (Alt+F4, its menu) unloads the panel, and so ends the program,
  // as the end of "exit" does, without its farewell.
  void closeEvent(QCloseEvent* event) override {
    event->accept();
    panel_.UnloadPanel();
  }
  void keyPressEvent(QKeyEvent* event) override {
    if (moving_ && (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return)) {
      moving_ = false;
      return;
    }
    QWidget::keyPressEvent(event);
  }

 private:
  QtPanel& panel_;
  std::vector<QLabel*> labels_;
  std::vector<QLineEdit*> boxes_;
  LinesOverlay* overlay_ = nullptr;
  bool moving_ = false;
  QPoint grab_offset_;
};

QtPanel::QtPanel() : form_(*this), widget_(std::make_unique<PanelWidget>(*this)) {}

QtPanel::~QtPanel() = default;

QWidget* QtPanel::window() const { return widget_.get(); }

QLabel* QtPanel::label(std::string_view name) const { return widget_->label(name); }

QLineEdit* QtPanel::text_box(std::string_view name) const { return widget_->box(name); }

bool QtPanel::moving() const { return widget_->moving(); }

void QtPanel::Clicked(const std::string& name) {
  if (unloaded_) return;
  // Qt may deliver the click while a wait blocks in its dispatcher: the handler is a frame of
  // its own, with its own budget for its waits.
  HandlerFrame frame;
  ++handlers_running_;
  form_.Click(name);
  --handlers_running_;
}

void QtPanel::ShowPanel() {
  if (!widget_->testAttribute(Qt::WA_WState_Created)) SkipTaskBar(*widget_);
  widget_->show();
  widget_->raise();
}

void QtPanel::PlacePanel(Twips left, Twips top) {
  widget_->move(TwipsToPixelsX(left), TwipsToPixelsY(top));
}

void QtPanel::SetPanelOnTop(bool on_top) {
  if (widget_->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == on_top) {
    if (on_top) widget_->raise();
    return;
  }
  const bool shown = widget_->isVisible();
  widget_->setWindowFlag(Qt::WindowStaysOnTopHint, on_top);  // hides a shown window
  if (shown) widget_->show();
  if (on_top) widget_->raise();
}

void QtPanel::MovePanelByMouse() {
  if (!widget_->isVisible()) return;
  widget_->StartMove();
  PumpUntil([this] { return !widget_->moving() || unloaded_; });
  widget_->EndMove();
  const QPoint place = widget_->pos();
  form_.WindowMoved(PixelsToTwipsX(place.x()), PixelsToTwipsY(place.y()));
}

void QtPanel::ShowMessageBox(const std::string& text, const std::string& title) {
  QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(title), QString::fromStdString(text),
                  QMessageBox::Ok, widget_.get());
  box.setObjectName("idle message box");
  box.setWindowFlag(Qt::WindowStaysOnTopHint);
  // Modal to the panel only: the client's windows beside it belong to another program.
  box.setWindowModality(Qt::WindowModal);
  box.show();
  box.raise();
  PumpUntil([&box] { return !box.isVisible(); });
}

void QtPanel::UnloadPanel() {
  if (unloaded_) return;
  unloaded_ = true;
  if (widget_->moving()) widget_->EndMove();
  widget_->hide();
  if (on_unload_) on_unload_(handlers_running_ > 1);
}

}  // namespace idle
