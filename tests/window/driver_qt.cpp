// The window driver for the Qt backend: the real widgets, driven with QTest.
// Message boxes are answered by a timer that finds the modal box.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <deque>
#include <stdexcept>

#include "driver.h"
#include "forms/qt/qt_form.h"
#include "forms/qt/qt_runtime.h"
#include "forms/qt/qt_text.h"

namespace qmtest {

namespace {

// Returns the one QApplication of the process. The first call makes it, choosing the offscreen
// platform unless QT_QPA_PLATFORM is already set. Later calls, or a run where an application
// object already exists, reuse the running instance.
QApplication& App() {
  // Tests never open windows on the desktop unless asked to.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Static because QApplication keeps referring to argc and argv for as long as it lives, so they
  // must outlive this call.
  static int argc = 1;
  static char name[] = "window_tests_qt";
  static char* argv[] = {name, nullptr};
  // Never destroyed: at exit Qt's own globals may already be gone.
  static QApplication* app = QCoreApplication::instance() ? qobject_cast<QApplication*>(QCoreApplication::instance())
                                                          : new QApplication(argc, argv);
  return *app;
}

// Maps the suite's keys to the key codes QTest sends. Enter becomes Key_Return, the main keyboard
// key, not the keypad one.
Qt::Key QtKey(Key k) {
  switch (k) {
    case Key::Tab: return Qt::Key_Tab;
    case Key::Enter: return Qt::Key_Return;
    case Key::Escape: return Qt::Key_Escape;
    case Key::Delete: return Qt::Key_Delete;
    case Key::Backspace: return Qt::Key_Backspace;
    case Key::Space: return Qt::Key_Space;
  }
  // Reached only for a value outside the Key enum.
  return Qt::Key_unknown;
}

// Maps an answer to a standard message box button. NoButton makes box->button() return null, and
// AnswerBox then falls back to Escape.
QMessageBox::StandardButton QtAnswer(forms::Answer a) {
  switch (a) {
    case forms::Answer::Ok: return QMessageBox::Ok;
    case forms::Answer::Cancel: return QMessageBox::Cancel;
    case forms::Answer::Yes: return QMessageBox::Yes;
    case forms::Answer::No: return QMessageBox::No;
  }
  return QMessageBox::NoButton;
}

// Owns the runtime and the form built on it. A 5 ms timer answers message boxes and folder pickers
// from inside their own modal loops. Test calls and timer ticks share the answer queues and the
// records of what was seen, all on the GUI thread.
class QtDriver final : public WindowDriver {
 public:
  // Order matters here. The application must exist before the runtime, and the form is
  // initialized, loaded and shown before its native window is read. The opener only records
  // targets, and beforePump forwards each pump to the test's hook.
  explicit QtDriver(fsys::FileSystem& files) {
    App();
    forms::qt::QtOptions o;
    o.opener = [this](const std::string& target) { opened_.push_back(target); };
    o.beforePump = [this] {
      if (hook_) hook_();
    };
    static int argc = 0;
    rt_ = forms::qt::CreateQtRuntime(argc, nullptr, std::move(o));
    frm_ = std::make_unique<app::FrmMain>(*rt_, fsys::SystemLister(), files);
    frm_->Initialize();
    frm_->Load();
    frm_->Show();
    // The form's native handle is the top-level QWidget. W() searches its children by object name.
    win_ = static_cast<QWidget*>(frm_->form().NativeHandle());
    QApplication::setActiveWindow(win_);
    // Waits until the window is active, so that focus and key presses reach it. A window that
    // never activates marks the test failed without stopping it.
    if (!QTest::qWaitForWindowActive(win_)) ADD_FAILURE() << "the window never became active";

    // The timer keeps firing inside QMessageBox and QFileDialog modal loops, because those loops
    // process timer events. That is how a box gets answered while the code under test is blocked
    // on it.
    boxes_.setInterval(5);
    QObject::connect(&boxes_, &QTimer::timeout, [this] {
      AnswerBox();
      AnswerPicker();
    });
    boxes_.start();
  }

  // The timer stops first, so no tick touches a destroyed form. The form goes before the runtime
  // it was built on. The posted DeferredDelete events are then delivered, since no event loop will
  // run them later.
  ~QtDriver() override {
    boxes_.stop();
    frm_.reset();
    rt_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  app::FrmMain& Frm() override { return *frm_; }
  std::string Title() override { return forms::qt::FromQ(win_->windowTitle()); }
  double Dpi() override { return win_->logicalDpiX(); }
  // Uses the window's own width and height. The interface fixes x and y at 0.
  PxRect ClientRect() override { return {0, 0, win_->width(), win_->height()}; }
  PxRect ControlRect(const std::string& name) override {
    // geometry() is in the parent widget's coordinates.
    const QRect r = W(name)->geometry();
    return {r.x(), r.y(), r.width(), r.height()};
  }

  // Tries line edit, then label, then button. Any other widget type fails the test and yields "".
  std::string Text(const std::string& name) override {
    QWidget* w = W(name);
    if (auto* e = qobject_cast<QLineEdit*>(w)) return forms::qt::FromQ(e->text());
    if (auto* l = qobject_cast<QLabel*>(w)) return forms::qt::FromQ(l->text());
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return forms::qt::FromQ(b->text());
    ADD_FAILURE() << name << " shows no text";
    return {};
  }
  bool Enabled(const std::string& name) override { return W(name)->isEnabled(); }
  // A control that is not a QCheckBox reads as unchecked rather than failing.
  bool Checked(const std::string& name) override {
    auto* c = qobject_cast<QCheckBox*>(W(name));
    return c && c->isChecked();
  }

  // Reports the application's focus widget, which may belong to another top-level window, such as
  // a message box.
  std::string Focused() override {
    QWidget* f = QApplication::focusWidget();
    return f ? forms::qt::FromQ(f->objectName()) : std::string();
  }
  void Focus(const std::string& name) override { W(name)->setFocus(Qt::OtherFocusReason); }
  // Press and Type deliver synchronously through QTest, to the focus widget or, when nothing has
  // focus, to the window.
  void Press(Key key) override { QTest::keyClick(Target(), QtKey(key)); }
  void Type(const std::string& chars) override { QTest::keyClicks(Target(), forms::qt::ToQ(chars)); }
  // The selection happens at once, so the queued characters replace the field's text. Each
  // character is posted as a press and release with the upper-cased code point as the key; for
  // example, 'a' posts key 0x41 with the text "a". Nothing is delivered until events are next
  // processed. A field that is not a QLineEdit fails and returns.
  void QueueTyping(const std::string& field, const std::string& chars) override {
    auto* edit = qobject_cast<QLineEdit*>(W(field));
    ASSERT_TRUE(edit) << field;
    edit->selectAll();
    for (const QChar c : forms::qt::ToQ(chars)) {
      const int key = c.toUpper().unicode();
      QCoreApplication::postEvent(edit, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, QString(c)));
      QCoreApplication::postEvent(edit, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, QString(c)));
    }
  }
  // Focuses the field, then sends Ctrl+A through the widget's own key handling.
  void SelectAll(const std::string& field) override {
    Focus(field);
    QTest::keyClick(W(field), Qt::Key_A, Qt::ControlModifier);
  }
  void Click(const std::string& name) override {
    QWidget* w = W(name);
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
  }

  // The events are posted, not sent, so they wait in the queue. A double click follows Qt's own
  // order: press, release, double-click, release. The lambda runs before this method returns, so
  // capturing by reference is enough.
  void QueueClick(const std::string& name, bool doubleClick) override {
    QWidget* w = W(name);
    const QPointF at = w->rect().center();
    const QPointF global = w->mapToGlobal(at);
    auto post = [&](QEvent::Type type) {
      const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
      QCoreApplication::postEvent(w, new QMouseEvent(type, at, global, Qt::LeftButton, held, Qt::NoModifier));
    };
    post(QEvent::MouseButtonPress);
    post(QEvent::MouseButtonRelease);
    if (!doubleClick) return;
    post(QEvent::MouseButtonDblClick);
    post(QEvent::MouseButtonRelease);
  }

  // grab() renders the widget into a pixmap. RGB32 gives 0xffRRGGBB per pixel, and the mask leaves
  // 0xRRGGBB. Pixels go row by row from the top, so a 40×10 widget yields 400 values.
  std::vector<uint32_t> Pixels(const std::string& name) override {
    const QImage shot = W(name)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    std::vector<uint32_t> px;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x) px.push_back(shot.pixel(x, y) & 0xFFFFFFu);
    return px;
  }

  // A widget with no accessible interface fails the test and yields "".
  std::string AccessibleName(const std::string& name) override {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(W(name));
    if (!a) {
      ADD_FAILURE() << name << " has no accessible interface";
      return {};
    }
    return forms::qt::FromQ(a->text(QAccessible::Name));
  }
  std::string AccessibleRole(const std::string& name) override {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(W(name));
    // No interface gives "none"; otherwise the Qt role is mapped onto the suite's shared names.
    if (!a) return "none";
    switch (a->role()) {
      case QAccessible::Window: return "window";
      case QAccessible::Graphic: return "graphic";
      case QAccessible::Link: return "link";
      case QAccessible::StatusBar: return "status bar";
      case QAccessible::EditableText: return "text";
      case QAccessible::PushButton: return "button";
      case QAccessible::CheckBox: return "check box";
      case QAccessible::StaticText: return "label";
      case QAccessible::Client: return "filler";
      default: return "other";
    }
  }
  // Fails unless the control offers the press action. After pressing, it settles, so that what the
  // action triggers (an opener call, a message box) is handled before returning.
  void DoAccessibleAction(const std::string& name) override {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(W(name));
    QAccessibleActionInterface* act = a ? a->actionInterface() : nullptr;
    if (!act || !act->actionNames().contains(QAccessibleActionInterface::pressAction())) {
      ADD_FAILURE() << name << " has no press action";
      return;
    }
    act->doAction(QAccessibleActionInterface::pressAction());
    Settle();
  }
  // A drag that enters the widget and, if let in, drops at its centre. It
  // carries the paths as URLs and as lines of text, as file managers do.
  void DropFiles(const std::string& name, const std::vector<std::string>& paths) override {
    // Each path goes in both as a file URL and as one line of the text.
    QList<QUrl> urls;
    QStringList lines;
    for (const std::string& p : paths) {
      urls << QUrl::fromLocalFile(forms::qt::ToQ(p));
      lines << forms::qt::ToQ(p);
    }
    QMimeData mime;
    mime.setUrls(urls);
    mime.setText(lines.join(QLatin1Char('\n')));
    QWidget* w = W(name);
    const QPoint at = w->rect().center();
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    QDragEnterEvent enter(at, actions, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &enter);
    // A widget that refuses the drag-enter never receives the drop, as with a real drag.
    if (!enter.isAccepted()) return;
    QDropEvent drop(QPointF(at), actions, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &drop);
  }

  // Answers queue first in, first out, one per message box.
  void AnswerNextMessageBox(forms::Answer answer) override { answers_.push_back(answer); }
  void AnswerPickers(forms::Answer answer) override { pickerAnswer_ = answer; }
  int PickersSeen() override { return static_cast<int>(pickers_.size()); }
  std::vector<std::string> MessagesSeen() override { return seen_; }
  std::vector<std::string> Opened() override { return opened_; }
  void OnPump(std::function<void()> hook) override { hook_ = std::move(hook); }
  // Three rounds, because handling events can post new ones, such as deferred updates.
  void Settle() override {
    for (int i = 0; i < 3; ++i) {
      QCoreApplication::sendPostedEvents();
      QCoreApplication::processEvents();
    }
    // As a window manager does once a message box has gone, and as the
    // offscreen screen does not, the window is active again.
    if (win_->isVisible() && !QApplication::activeModalWidget() && QApplication::activeWindow() != win_) {
      QApplication::setActiveWindow(win_);
      QCoreApplication::processEvents();
    }
  }
  void Close() override { win_->close(); }

 private:
  // "frmMain" names the window itself. Any other name is looked up by object name among its
  // descendants, and an unknown name throws, which ends the test.
  QWidget* W(const std::string& name) {
    if (name == "frmMain") return win_;
    QWidget* w = win_->findChild<QWidget*>(forms::qt::ToQ(name));
    if (!w) throw std::runtime_error("no control named " + name);
    return w;
  }
  QWidget* Target() {
    QWidget* f = QApplication::focusWidget();
    return f ? f : win_;
  }

  // Runs from the box's own modal loop.
  void AnswerBox() {
    // answered_ keeps later ticks from answering the same box again while it closes. Being a
    // QPointer, it turns null once that box is deleted, so a new box at the same address still
    // counts as new.
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible() || box == answered_) return;
    answered_ = box;
    // Lines are rejoined with CR LF, matching how the interface reports message texts on every
    // backend.
    seen_.push_back(forms::qt::FromQ(QString(box->text()).replace(QLatin1Char('\n'), QStringLiteral("\r\n"))));
    if (answers_.empty()) {
      QTest::keyClick(box, Qt::Key_Escape);
      return;
    }
    // With no button for the answer, the box is closed with Escape instead.
    QAbstractButton* b = box->button(QtAnswer(answers_.front()));
    answers_.pop_front();
    if (b)
      QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
    else
      QTest::keyClick(box, Qt::Key_Escape);
  }

  // Notes a picker when it first shows and answers it at a later tick, so
  // that the input queued before it opened has reached the window.
  void AnswerPicker() {
    // Handles at most one picker per tick. A dialog seen for the first time is only recorded and
    // is answered on a later tick.
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<QFileDialog*>(w);
      if (!dialog || !dialog->isVisible()) continue;
      if (std::find(pickers_.begin(), pickers_.end(), dialog) == pickers_.end()) {
        pickers_.emplace_back(dialog);
        continue;
      }
      if (pickerAnswer_ == forms::Answer::Ok)
        static_cast<QDialog*>(dialog)->accept();  // QFileDialog's own, which reads its choice
      else
        dialog->reject();
      return;
    }
  }

  // Declared before frm_, but the destructor resets both explicitly in the order they need.
  std::unique_ptr<forms::Runtime> rt_;
  std::unique_ptr<app::FrmMain> frm_;
  QWidget* win_ = nullptr;
  QTimer boxes_;
  // Remembers the last box answered.
  QPointer<QMessageBox> answered_;
  std::deque<forms::Answer> answers_;
  std::vector<std::string> seen_;
  std::vector<std::string> opened_;
  std::function<void()> hook_;
  forms::Answer pickerAnswer_ = forms::Answer::Cancel;
  // Every picker ever seen, counted by PickersSeen. A deleted dialog leaves a null entry that
  // still counts.
  std::vector<QPointer<QFileDialog>> pickers_;
};

}  // namespace

// Links the Qt backend's driver into the shared window suite.
std::unique_ptr<WindowDriver> MakeWindowDriver(fsys::FileSystem& files) {
  return std::make_unique<QtDriver>(files);
}

}  // namespace qmtest
