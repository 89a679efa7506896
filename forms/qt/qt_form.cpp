// Qt Widgets backend: the window and its controls.
// Implements: forms::Form and the control interfaces on a QWidget window
// with QLineEdit, QPushButton (Enter clicks the one with the focus),
// QCheckBox, QLabel (colours from the palette, hand cursor, clicks) and
// painted picture boxes with a focus mark, placed in twips at the screen's logical DPI with
// no layout; the tab order; centring; the window icons; Tahoma or its
// stand-ins, smaller where a caption would be cut; names and roles for
// screen readers (a field's buddy label, accessible names, the window,
// pictures, link and status label through a factory of our own); local
// folders dropped onto a field.
// Leaves out: owner windows (there are none, so the icons go to the window
// alone) and a window for the hidden file list.
#include "forms/qt/qt_form.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QUrl>
#include <algorithm>
#include <chrono>
#include <iterator>
#include <climits>
#include <cmath>

#include "forms/file_list_control.h"
#include "forms/qt/qt_art.h"
#include "forms/qt/qt_text.h"
#include "forms/toolkit.h"

namespace forms::qt {

QFont MakeFont(const Font& font) {
  if (font.face.empty()) return WindowDefaultFont();
  QStringList families{ToQ(font.face)};
  if (font.face == "Tahoma") families << QStringLiteral("DejaVu Sans Condensed");
  families << QStringLiteral("DejaVu Sans");
  QFont f;
  f.setFamilies(families);
  f.setStyleHint(QFont::SansSerif);
  f.setPointSizeF(font.points);
  f.setBold(font.bold);
  f.setUnderline(font.underline);
  return f;
}

// The window sets no font of its own; its default is the table's regular
// face and size, so the "..." buttons match the fields beside them.
QFont WindowDefaultFont() { return MakeFont({"Tahoma", 8.25, false, false}); }

namespace {

// A desktop colour as the palette role that stands for it.
bool SystemRole(Color c, QPalette::ColorRole& role) {
  switch (c.system) {
    case SystemColor::None: return false;
    case SystemColor::ButtonFace: role = QPalette::Window; break;
    case SystemColor::ButtonText: role = QPalette::WindowText; break;
    case SystemColor::Light3d: role = QPalette::Midlight; break;
  }
  return true;
}

QColor RgbColor(Color c) { return QColor(c.red, c.green, c.blue); }

Color FromQColor(const QColor& c) {
  return Rgb(static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()), static_cast<uint8_t>(c.blue()));
}

// A text colour of the table on a dark background that it does not read
// on (the link's pure blue on a dark desktop palette) is mixed with white,
// no more than it takes to read: the hue stays. On a light background it
// stays exactly as the table gives it.
QColor Readable(const QColor& text, const QColor& background) {
  const Color back = FromQColor(background);
  if (Luminance(back) >= 0.18 || ContrastRatio(FromQColor(text), back) >= kReadableContrast) return text;
  for (int step = 1; step <= 20; ++step) {
    const double t = step / 20.0;
    auto mix = [t](int v) { return static_cast<int>(std::lround(v + t * (255 - v))); };
    const QColor lighter(mix(text.red()), mix(text.green()), mix(text.blue()));
    if (ContrastRatio(FromQColor(lighter), back) >= kReadableContrast) return lighter;
  }
  return Qt::white;
}

// Text and background from the control's colours. A fresh palette sets only
// the RGB roles, so system colours keep following the desktop's palette.
void ApplyColors(QWidget* w, Color fore, Color back) {
  QPalette p;
  QPalette::ColorRole role = QPalette::Window;
  if (SystemRole(fore, role)) {
    w->setForegroundRole(role);
  } else {
    // The background as it will show: the label's own, or the window's.
    QColor background = w->parentWidget() ? w->parentWidget()->palette().color(QPalette::Window)
                                          : QApplication::palette().color(QPalette::Window);
    if (back != kColorBtnFace)
      background = SystemRole(back, role) ? QApplication::palette().color(role) : RgbColor(back);
    p.setColor(QPalette::WindowText, Readable(RgbColor(fore), background));
    w->setForegroundRole(QPalette::WindowText);
  }
  if (back == kColorBtnFace) {
    w->setAutoFillBackground(false);  // the window's own background shows through
  } else if (SystemRole(back, role)) {
    w->setBackgroundRole(role);
    w->setAutoFillBackground(true);
  } else {
    p.setColor(QPalette::Window, RgbColor(back));
    w->setBackgroundRole(QPalette::Window);
    w->setAutoFillBackground(true);
  }
  w->setPalette(p);
}

// A caption that would be cut off gets a smaller size instead.
void FitCaption(QWidget* w) {
  QFont f = w->font();
  f.setPointSizeF(FitPoints(f.pointSizeF(), [&](double points) {
    QFont g = f;
    g.setPointSizeF(points);
    w->setFont(g);
    return w->sizeHint().width() <= w->width();
  }));
  w->setFont(f);
}

class FormWindow final : public QWidget {
 public:
  std::function<void()> onClose;

 protected:
  void closeEvent(QCloseEvent* e) override {
    e->accept();  // the widget hides itself; the controls live on
    if (onClose) onClose();
  }
};

// Enter on a button with the focus clicks it, as on the push button that
// has the focus in a Windows dialog; a plain QPushButton outside a dialog
// ignores it.
class PushButton final : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (enter && !e->isAutoRepeat() && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
      e->accept();
      click();
      return;
    }
    QPushButton::keyPressEvent(e);
  }
};

class ClickLabel final : public QLabel {
 public:
  using QLabel::QLabel;
  std::function<void()> onClick;
  LabelRole role = LabelRole::Text;

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    pressed_ = e->button() == Qt::LeftButton;
    e->accept();
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    const bool click = pressed_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    pressed_ = false;
    e->accept();
    if (click && onClick) onClick();
  }

 private:
  bool pressed_ = false;
};

// Draws its image at the top left on the window's background, `side`
// pixels square; no border. The image comes from the art drawn at that
// size in device pixels (qt_art.h). With the focus it draws the style's
// focus mark around itself, as the style draws it: after a Tab, not after
// a click.
class PictureWidget final : public QWidget {
 public:
  PictureWidget(const QString& image, int side, QWidget* parent) : QWidget(parent), image_(image), side_(side) {
    setFocusPolicy(Qt::StrongFocus);
  }
  // The image as drawn at a device pixel ratio.
  QPixmap Art(qreal dpr) {
    if (!art_.isNull() && artDpr_ == dpr) return art_;
    art_ = Picture(FromQ(image_), static_cast<int>(std::lround(side_ * dpr)));
    art_.setDevicePixelRatio(dpr);
    artDpr_ = dpr;
    return art_;
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.drawPixmap(0, 0, Art(devicePixelRatioF()));
    if (!hasFocus()) return;
    QStyleOptionFocusRect mark;
    mark.initFrom(this);
    mark.backgroundColor = palette().color(QPalette::Window);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &mark, &p, this);
  }

 private:
  QString image_;
  int side_;
  QPixmap art_;
  qreal artDpr_ = 0;
};

// A link for screen readers: its press action clicks it; it never takes
// the focus.
class LinkAccessible final : public QAccessibleWidget {
 public:
  explicit LinkAccessible(ClickLabel* label) : QAccessibleWidget(label, QAccessible::Link) {}
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) return static_cast<QLabel*>(widget())->text();
    return QAccessibleWidget::text(t);
  }
  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& name) override {
    auto* label = static_cast<ClickLabel*>(widget());
    if (name == pressAction() && label->onClick) label->onClick();
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

// What screen readers are told each of the form's own widgets is: the
// window a window, the pictures graphics, the link label a link and the
// progress label a status bar. Qt would make the window and the pictures
// plain fillers and the link a label without an action.
QAccessibleInterface* FormAccessible(const QString&, QObject* object) {
  if (auto* window = dynamic_cast<FormWindow*>(object)) return new QAccessibleWidget(window, QAccessible::Window);
  if (auto* picture = dynamic_cast<PictureWidget*>(object)) return new QAccessibleWidget(picture, QAccessible::Graphic);
  if (auto* label = dynamic_cast<ClickLabel*>(object)) {
    if (label->role == LabelRole::Link) return new LinkAccessible(label);
    if (label->role == LabelRole::Status) return new QAccessibleWidget(label, QAccessible::StatusBar);
  }
  return nullptr;
}

// The local paths of a drag from the desktop; empty when it carries
// anything that is not a local file or folder.
std::vector<std::string> LocalPaths(const QMimeData* mime) {
  std::vector<std::string> paths;
  if (!mime || !mime->hasUrls()) return paths;
  for (const QUrl& url : mime->urls()) {
    if (!url.isLocalFile()) return {};
    paths.push_back(FromQ(url.toLocalFile()));
  }
  return paths;
}

// The drags and drops of a field. A field that takes files lets in a drag
// of local paths, and its handler decides at the drop, as on Windows,
// where the shell asks nothing before the drop either; it takes no text. A
// field that takes no files refuses them, which the line edit would type in
// as their addresses, and keeps its own text drops.
class DropFilter final : public QObject {
 public:
  DropFilter(QObject* parent, std::function<bool(const std::vector<std::string>&)> onDrop, Host& host)
      : QObject(parent), onDrop_(std::move(onDrop)), host_(host) {}

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    const QEvent::Type type = e->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
    auto* d = static_cast<QDropEvent*>(e);
    const bool urls = d->mimeData() && d->mimeData()->hasUrls();
    if (!onDrop_ && !urls) return false;
    const std::vector<std::string> paths = onDrop_ ? LocalPaths(d->mimeData()) : std::vector<std::string>();
    bool take = !paths.empty();
    if (take && type == QEvent::Drop) {
      take = false;
      host_.Dispatch([&] { take = onDrop_(paths); });
    }
    if (take)
      Take(d);
    else
      d->ignore();
    return true;
  }

 private:
  // A copy where the source offers one: the source keeps its item.
  static void Take(QDropEvent* d) {
    if (d->possibleActions() & Qt::CopyAction) {
      d->setDropAction(Qt::CopyAction);
      d->accept();
    } else {
      d->acceptProposedAction();
    }
  }

  std::function<bool(const std::vector<std::string>&)> onDrop_;
  Host& host_;
};

class QtTextField final : public TextField {
 public:
  QtTextField(QLineEdit* edit, std::function<void()> onChange, Host& host)
      : edit_(edit), onChange_(std::move(onChange)), text_(FromQ(edit->text())) {
    // Typing, pasting and setText alike; the handler runs before setText
    // returns. The narrow text is kept up to date here, since a run reads
    // the fields for every article.
    QObject::connect(edit_, &QLineEdit::textChanged, edit_, [this, &host](const QString& t) {
      text_ = FromQ(t);
      if (onChange_) host.Dispatch(onChange_);
    });
  }
  std::string Text() const override { return text_; }
  void SetText(const std::string& text) override { edit_->setText(ToQ(text)); }
  void SelectAll() override { edit_->selectAll(); }

 private:
  QLineEdit* edit_;
  std::function<void()> onChange_;
  std::string text_;
};

class QtButton final : public Button {
 public:
  QtButton(QPushButton* button, std::function<void()> onClick, Host& host, FocusReturn& back, const QtForm& form)
      : button_(button), onClick_(std::move(onClick)), back_(back), form_(form) {
    QObject::connect(button_, &QPushButton::clicked, button_, [this, &host] {
      if (onClick_) host.Dispatch(onClick_);
    });
  }
  // A button disabled while it has the focus hands it to a picture, where
  // a second Space or Enter does nothing (the check box next in the tab
  // order would take it); the button takes it back when enabled, unless it
  // has moved on.
  void SetEnabled(bool on) override {
    QWidget* window = button_->window();
    if (!on) {
      const bool had = window->focusWidget() == button_;
      QWidget* quiet = had ? form_.QuietPlace(button_) : nullptr;
      if (quiet) quiet->setFocus(Qt::OtherFocusReason);
      button_->setEnabled(false);
      if (!had) return;
      if (back_.to != button_ || !back_.from) back_.from = button_;  // else it had come from an earlier button
      back_.to = window->focusWidget();
      return;
    }
    button_->setEnabled(true);
    if (back_.from != button_) return;
    if (back_.to && window->focusWidget() == back_.to) button_->setFocus(Qt::OtherFocusReason);
    back_ = {};
  }
  bool Enabled() const override { return button_->isEnabled(); }

 private:
  QPushButton* button_;
  std::function<void()> onClick_;
  FocusReturn& back_;
  const QtForm& form_;
};

class QtCheckBox final : public CheckBox {
 public:
  explicit QtCheckBox(QCheckBox* box) : box_(box) {}
  int Value() const override { return box_->isChecked() ? 1 : 0; }
  void SetValue(int value) override { box_->setChecked(value != 0); }

 private:
  QCheckBox* box_;
};

// How often, at most, a status label's changes reach screen readers.
constexpr std::chrono::milliseconds kStatusEvery{250};

class QtLabel final : public Label {
 public:
  QtLabel(ClickLabel* label, Color foreColor, Color backColor) : label_(label), fore_(foreColor), back_(backColor) {
    ApplyColors(label_, fore_, back_);
  }
  std::string Caption() const override { return FromQ(label_->text()); }
  // A status label's name for screen readers is its caption at most every
  // kStatusEvery, and always when it is cleared: a run's captions would
  // otherwise reach them once per article. QLabel tells them of a new
  // caption only while it has no name of its own.
  void SetCaption(const std::string& caption) override {
    const QString text = ToQ(caption);
    const bool announce = label_->role == LabelRole::Status && Due(text);
    if (announce && !text.isEmpty()) label_->setAccessibleName(text);
    label_->setText(text);
    if (announce && text.isEmpty()) label_->setAccessibleName(text);
  }
  void SetForeColor(Color color) override {
    fore_ = color;
    ApplyColors(label_, fore_, back_);
  }
  Color ForeColor() const override { return fore_; }

 private:
  bool Due(const QString& text) {
    const auto now = std::chrono::steady_clock::now();
    if (!text.isEmpty() && !label_->accessibleName().isEmpty() && now - announced_ < kStatusEvery) return false;
    announced_ = now;
    return true;
  }

  ClickLabel* label_;
  Color fore_, back_;
  std::chrono::steady_clock::time_point announced_{};
};

}  // namespace

QtForm::QtForm(const FormArgs& args, Host& host) : host_(host) {
  QScreen* screen = QGuiApplication::primaryScreen();
  dpi_ = screen ? screen->logicalDotsPerInch() : 96.0;

  auto* w = new FormWindow;
  w->onClose = [this] {
    closed_ = true;
    host_.FormClosed();
  };
  // Minimize and close boxes, no maximize box; the frame stays sizable.
  w->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                    Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  w->setWindowTitle(ToQ(args.caption));
  w->setObjectName(QStringLiteral("frmMain"));
  w->setFont(WindowDefaultFont());
  w->resize(Px(args.clientWidth), Px(args.clientHeight));
  window_ = w;
  QAccessible::installFactory(&FormAccessible);  // once; a second install is ignored
}

QtForm::~QtForm() {
  // The controls' wrappers go first; the widgets go with their window.
  fields_.clear();
  buttons_.clear();
  checks_.clear();
  labels_.clear();
  delete window_;
}

int QtForm::Px(int twips) const { return static_cast<int>(std::lround(twips * dpi_ / 1440.0)); }

QRect QtForm::PxRect(const Rect& r) const { return QRect(Px(r.left), Px(r.top), Px(r.width), Px(r.height)); }

void QtForm::Place(QWidget* w, const ControlArgs& args) {
  w->setObjectName(ToQ(args.name));
  w->setGeometry(PxRect(args.rect));
  if (w->focusPolicy() & Qt::TabFocus) tabStops_.emplace_back(args.tabIndex, w);
}

TextField* QtForm::AddTextField(const TextFieldArgs& args) {
  auto* e = new QLineEdit(window_);
  e->setFont(MakeFont(args.font));
  e->setMaxLength(INT_MAX);  // no limit of its own
  e->setText(ToQ(args.text));
  e->installEventFilter(new DropFilter(e, args.onDropFiles, host_));
  if (!args.label.empty()) labelled_.emplace_back(e, args.label);
  if (!args.accessibleName.empty()) e->setAccessibleName(ToQ(args.accessibleName));
  Place(e, args);
  fields_.push_back(std::make_unique<QtTextField>(e, args.onChange, host_));
  return fields_.back().get();
}

Button* QtForm::AddButton(const ButtonArgs& args) {
  auto* b = new PushButton(ToQ(args.caption), window_);
  b->setFont(MakeFont(args.font));
  b->setAutoDefault(false);  // Enter in a field starts nothing
  b->setDefault(false);
  if (!args.accessibleName.empty()) b->setAccessibleName(ToQ(args.accessibleName));
  Place(b, args);
  buttons_.push_back(std::make_unique<QtButton>(b, args.onClick, host_, focusReturn_, *this));
  return buttons_.back().get();
}

CheckBox* QtForm::AddCheckBox(const CheckBoxArgs& args) {
  auto* c = new QCheckBox(ToQ(args.caption), window_);
  c->setFont(MakeFont(args.font));
  c->setChecked(args.value != 0);
  if (!args.accessibleName.empty()) c->setAccessibleName(ToQ(args.accessibleName));
  Place(c, args);
  FitCaption(c);
  checks_.push_back(std::make_unique<QtCheckBox>(c));
  return checks_.back().get();
}

Label* QtForm::AddLabel(const LabelArgs& args) {
  auto* l = new ClickLabel(window_);
  l->role = args.role;
  l->setTextFormat(Qt::PlainText);
  l->setText(ToQ(args.caption));
  l->setFont(MakeFont(args.font));
  l->setFocusPolicy(Qt::NoFocus);
  l->setAlignment((args.align == Align::Center ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
  if (args.handCursor) {
    l->setCursor(HandCursor());
  }
  if (args.onClick) {
    std::function<void()> onClick = args.onClick;
    Host& host = host_;
    l->onClick = [onClick, &host] { host.Dispatch(onClick); };
  }
  Place(l, args);
  FitCaption(l);
  labels_.push_back(std::make_unique<QtLabel>(l, args.foreColor, args.backColor));
  return labels_.back().get();
}

void QtForm::AddPictureBox(const PictureBoxArgs& args) {
  // 24 pixels at 96 DPI, as the box grows with the screen's DPI.
  const int side = static_cast<int>(std::lround(24 * dpi_ / 96.0));
  auto* p = new PictureWidget(ToQ(args.image), side, window_);
  if (!args.accessibleName.empty()) p->setAccessibleName(ToQ(args.accessibleName));
  Place(p, args);
}

QWidget* QtForm::QuietPlace(QWidget* from) const {
  auto order = tabStops_;
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  const auto at = std::find_if(order.begin(), order.end(), [from](const auto& t) { return t.second == from; });
  if (at == order.end()) return nullptr;
  const size_t n = order.size(), i = static_cast<size_t>(at - order.begin());
  for (size_t k = 1; k < n; ++k) {
    QWidget* w = order[(i + n - k) % n].second;
    if (dynamic_cast<PictureWidget*>(w) && w->isEnabled() && w->isVisible()) return w;
  }
  return nullptr;
}

FileList* QtForm::AddFileList(const FileListArgs&) {
  lists_.push_back(std::make_unique<ArticleFileList>(host_.lister()));
  return lists_.back().get();
}

// Windows have no owners here: the window is its own topmost owner. The
// icon is the application's too, so that every window of the program, the
// folder picker's among them, has it.
void QtForm::SetIcons(const std::string& group, bool) {
  const QIcon icon = GroupIcon(group);
  QApplication::setWindowIcon(icon);
  window_->setWindowIcon(icon);
}

void QtForm::Show() {
  std::stable_sort(tabStops_.begin(), tabStops_.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 1; i < tabStops_.size(); ++i) QWidget::setTabOrder(tabStops_[i - 1].second, tabStops_[i].second);
  // A field's buddy label is what screen readers call it.
  for (const auto& [field, label] : labelled_)
    if (auto* l = window_->findChild<QLabel*>(ToQ(label), Qt::FindDirectChildrenOnly)) l->setBuddy(field);

  // Centred on the screen; the geometry of a window is its client area.
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect r(QPoint(0, 0), window_->size());
    r.moveCenter(screen->availableGeometry().center());
    window_->setGeometry(r);
  }
  window_->show();
  window_->activateWindow();
  if (!tabStops_.empty()) tabStops_.front().second->setFocus(Qt::OtherFocusReason);
}

}  // namespace forms::qt
