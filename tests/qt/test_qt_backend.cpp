// What only the Qt backend has: fonts and stand-ins, drawing, resizing,
// the screen's DPI, drags of text and web addresses, real message boxes,
// shell-open addresses and the event loop of the program.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMessageBox>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <set>

#include "app/frmMain.h"
#include "driver.h"
#include "forms/qt/qt_form.h"
#include "forms/qt/qt_runtime.h"
#include "forms/qt/qt_text.h"
#include "tmpdir.h"

namespace {

using forms::qt::FromQ;
using forms::qt::ToQ;

QApplication& EnsureApp() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "qt_backend_tests";
  static char* argv[] = {name, nullptr};
  // Never destroyed: at exit Qt's own globals may already be gone.
  static QApplication* app = QCoreApplication::instance() ? qobject_cast<QApplication*>(QCoreApplication::instance())
                                                          : new QApplication(argc, argv);
  return *app;
}

class QtWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    d = qmtest::MakeWindowDriver();
    win = static_cast<QWidget*>(d->Frm().form().NativeHandle());
  }
  template <class T = QWidget>
  T* W(const char* name) {
    T* w = win->findChild<T*>(QString::fromLatin1(name));
    if (!w) ADD_FAILURE() << "no control " << name;
    return w;
  }

  std::unique_ptr<qmtest::WindowDriver> d;
  QWidget* win = nullptr;
};

TEST_F(QtWindow, FontsAreTheTablesOrStandInsAndNoCaptionIsCut) {
  for (const app::ControlRow& c : app::ControlTable()) {
    if (c.kind() == app::Kind::FileList || c.kind() == app::Kind::PictureBox) continue;
    QWidget* w = W(c.name);
    ASSERT_TRUE(w);
    const QFontInfo info(w->font());
    const double points = c.font.face.empty() ? 8.25 : c.font.points;  // the window's default
    EXPECT_TRUE(info.family() == "Tahoma" || info.family() == "DejaVu Sans Condensed" ||
                info.family() == "DejaVu Sans")
        << c.name << ": " << FromQ(info.family());
    // A caption that would be cut off may shrink a little, never grow.
    EXPECT_LE(w->font().pointSizeF(), points) << c.name;
    EXPECT_GE(w->font().pointSizeF(), points - 1.5) << c.name;
    EXPECT_EQ(info.bold(), c.font.bold) << c.name;
    EXPECT_EQ(info.underline(), c.font.underline) << c.name;

    const QFontMetrics fm(w->font());
    if (auto* b = qobject_cast<QPushButton*>(w)) {
      const int margin = b->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b);
      EXPECT_LE(fm.horizontalAdvance(b->text()) + margin, b->width()) << c.name;
    } else if (qobject_cast<QLineEdit*>(w)) {
      EXPECT_LE(fm.height(), w->height()) << c.name;
    } else {
      EXPECT_LE(w->sizeHint().width(), w->width()) << c.name;
      EXPECT_LE(fm.height(), w->height()) << c.name;
    }
  }
  // The progress caption of a large folder fits its strip.
  auto* wait = W<QLabel>("lblWait");
  EXPECT_LE(QFontMetrics(wait->font()).horizontalAdvance("Please wait processing (9999/9999)..."), wait->width());
}

TEST_F(QtWindow, DrawnAsTheTableSays) {
  const QImage shot = win->grab().toImage();
  const double dpr = shot.devicePixelRatio();
  auto at = [&](QWidget* w, int x, int y) {
    const QPoint p = w->mapTo(win, QPoint(x, y));
    return shot.pixel(static_cast<int>(p.x() * dpr), static_cast<int>(p.y() * dpr)) | 0xFF000000u;
  };
  const QRgb background = win->palette().color(QPalette::Window).rgb();

  // The progress strip shows, empty, in the light 3-D colour.
  QLabel* wait = W<QLabel>("lblWait");
  EXPECT_EQ(at(wait, 2, wait->height() / 2), win->palette().color(QPalette::Midlight).rgb());
  EXPECT_NE(win->palette().color(QPalette::Midlight).rgb(), background);

  // The link is blue.
  QLabel* link = W<QLabel>("Label5");
  int blue = 0;
  for (int y = 0; y < link->height(); ++y)
    for (int x = 0; x < win->width() - link->x(); ++x) {
      const QRgb c = at(link, x, y);
      blue += qBlue(c) > 200 && qRed(c) < 60 && qGreen(c) < 60;
    }
  EXPECT_GT(blue, 20);
  EXPECT_EQ(link->cursor().shape(), Qt::BitmapCursor);
  EXPECT_EQ(link->cursor().hotSpot(), QPoint(12, 9));
  EXPECT_EQ(link->cursor().pixmap().size(), QSize(32, 32));

  // Each picture at its top left, the window's background around it, no
  // border.
  for (const char* name : {"Picture1", "Picture2", "Picture3", "Picture4"}) {
    QWidget* p = W(name);
    int drawn = 0;
    for (int y = 0; y < 23; ++y)
      for (int x = 0; x < 24; ++x) drawn += at(p, x, y) != background;
    EXPECT_GT(drawn, 40) << name;
    for (int y = 0; y < p->height(); ++y) EXPECT_EQ(at(p, p->width() - 1, y), background) << name << " y " << y;
    EXPECT_TRUE(p->focusPolicy() & Qt::TabFocus) << name;
  }
}

// The link keeps the table's pure blue on a light palette; on a dark one,
// where that blue would not read, it is a lighter blue that does, 4.5 to
// 1 at least against the window's background.
TEST(QtLink, ReadsOnADarkPalette) {
  EnsureApp();
  const QPalette before = QApplication::palette();
  auto linkOn = [](const QColor& window) {
    QPalette p = QApplication::palette();
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, window.lightness() < 128 ? QColor(230, 230, 230) : QColor(0, 0, 0));
    QApplication::setPalette(p);
    auto d = qmtest::MakeWindowDriver();
    auto* link = static_cast<QWidget*>(d->Frm().form().NativeHandle())->findChild<QLabel*>("Label5");
    return link ? link->palette().color(link->foregroundRole()) : QColor();
  };
  auto contrast = [](const QColor& a, const QColor& b) {
    auto lum = [](const QColor& c) {
      auto lin = [](double s) { return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4); };
      return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
    };
    const double x = lum(a), y = lum(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
  };
  EXPECT_EQ(linkOn(QColor(239, 239, 239)), QColor(0, 0, 255));
  for (const QColor dark : {QColor(30, 30, 30), QColor(0, 0, 0), QColor(49, 54, 59)}) {
    const QColor link = linkOn(dark);
    EXPECT_GE(contrast(link, dark), 4.5) << FromQ(link.name()) << " on " << FromQ(dark.name());
    EXPECT_EQ(link.blue(), 255) << FromQ(link.name());
    EXPECT_EQ(link.red(), link.green()) << FromQ(link.name());
    EXPECT_LT(link.red(), 160) << FromQ(link.name()) << " is no longer blue";
  }
  QApplication::setPalette(before);
}

TEST_F(QtWindow, ResizingMovesNothingAndThereIsNoMaximizeBox) {
  std::vector<QRect> before;
  const QList<QWidget*> controls = win->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
  for (QWidget* c : controls) before.push_back(c->geometry());
  for (QSize size : {QSize(600, 500), QSize(150, 120)}) {
    win->resize(size);
    d->Settle();
    EXPECT_EQ(win->size(), size);  // the frame stays sizable
    for (int i = 0; i < controls.size(); ++i) EXPECT_EQ(controls[i]->geometry(), before[i]) << FromQ(controls[i]->objectName());
  }
  const Qt::WindowFlags f = win->windowFlags();
  EXPECT_TRUE(f & Qt::WindowMinimizeButtonHint);
  EXPECT_TRUE(f & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(f & Qt::WindowMaximizeButtonHint);
}

TEST_F(QtWindow, CentredOnTheScreen) {
  const QPoint screen = win->screen()->availableGeometry().center();
  const QPoint centre = win->geometry().center();
  EXPECT_LE(std::abs(centre.x() - screen.x()), 1);
  EXPECT_LE(std::abs(centre.y() - screen.y()), 1);
}

// The window at the screen's DPI. QM_TEST_DPI_SCALE says how much larger
// than at 96 DPI the screen of this run draws it (1 when unset).
TEST_F(QtWindow, ScalesWithTheScreensDpi) {
  const char* env = std::getenv("QM_TEST_DPI_SCALE");
  const double scale = env ? std::atof(env) : 1.0;
  const double dpr = win->devicePixelRatioF();
  // Device pixels, whether Qt or the backend does the scaling.
  EXPECT_NEAR(win->width() * dpr, 4215 / 15.0 * scale, 1.0);
  EXPECT_NEAR(win->height() * dpr, 4305 / 15.0 * scale, 1.0);
  QWidget* link = W("Label5");
  EXPECT_NEAR(link->y() * dpr, 3870 / 15.0 * scale, 1.0);
  EXPECT_NEAR(link->height() * dpr, 435 / 15.0 * scale, 1.0);
  EXPECT_NEAR(QFontInfo(W("Label1")->font()).pixelSize() * dpr, 8.25 * 96 / 72 * scale, 1.0);
  EXPECT_NEAR(QFontInfo(link->font()).pixelSize() * dpr, 15.75 * 96 / 72 * scale, 1.0);
}

// Each picture is drawn as large as its box grows with the screen, 24
// pixels at 96 DPI and 36 at 144, from the art drawn at that size, whether
// Qt or the backend does the scaling.
TEST_F(QtWindow, PicturesFollowTheScreensScale) {
  const char* env = std::getenv("QM_TEST_DPI_SCALE");
  const double scale = env ? std::atof(env) : 1.0;
  const int side = static_cast<int>(std::lround(24 * scale));
  const char* pictures[][2] = {{"Picture1", "pic_input"}, {"Picture2", "pic_target"},
                               {"Picture3", "pic_master"}, {"Picture4", "pic_separator"}};
  for (const auto& [name, image] : pictures) {
    const QImage shot = W(name)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QString suffix = side == 24 ? QString() : QStringLiteral("-%1").arg(side);
    const QImage art(QStringLiteral(":/quillmoss/%1%2.png").arg(QLatin1String(image), suffix));
    ASSERT_EQ(art.width(), side) << image;
    QImage expected(shot.size(), QImage::Format_RGB32);
    expected.fill(win->palette().color(QPalette::Window));
    QPainter(&expected).drawImage(0, 0, art);
    EXPECT_EQ(shot, expected) << name << " at " << side << " pixels";
  }
}

// The window's icons come at the sizes the screen draws them, the large and
// the small icon size at the screen's scale, each from its own artwork (24
// and 48 pixels at 144 DPI) rather than a picture scaled up, or to a size
// that has no artwork (36 pixels). The window system asks for each size the
// icon offers at the application's device pixel ratio.
TEST_F(QtWindow, IconsFollowTheScreensScale) {
  const char* env = std::getenv("QM_TEST_DPI_SCALE");
  const double scale = env ? std::atof(env) : 1.0;
  const QIcon icon = win->windowIcon();
  std::set<int> drawn;
  for (const QSize& size : icon.availableSizes()) {
    // Compared premultiplied, as the pixmap holds it.
    const QImage image = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int px = image.width();
    drawn.insert(px);
    const QImage art =
        QImage(QStringLiteral(":/quillmoss/aaa-%1.png").arg(px)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ASSERT_FALSE(art.isNull()) << px << " pixels, offered as " << size.width() << ", have no artwork";
    EXPECT_EQ(image, art) << px;
  }
  for (int base : {16, 32}) EXPECT_EQ(drawn.count(static_cast<int>(std::lround(base * scale))), 1u) << base;
}

// A run over many articles changes the progress label's name, which
// screen readers are told of, at most a few times a second, and its last
// change, the cleared caption, always. QLabel tells them of a caption
// only while it has no name of its own.
TEST_F(QtWindow, ProgressReachesScreenReadersAFewTimesASecond) {
  qmtest::TempDir dir;
  const std::string in = dir.Sub("In"), out = dir.Sub("Out");
  constexpr int kArticles = 2000;
  for (int i = 0; i < kArticles; ++i) qmtest::TempDir::WriteFile(in + std::to_string(10000 + i) + ".txt", "x");
  d->Frm().txtInputFolder->SetText(in);
  d->Frm().txtTargetFolder->SetText(out);
  std::vector<std::string> names;
  int pumps = 0;
  d->OnPump([&] {
    ++pumps;
    const std::string name = d->AccessibleName("lblWait");
    if (names.empty() || names.back() != name) names.push_back(name);
  });
  const auto start = std::chrono::steady_clock::now();
  d->Click("cmdProcess");
  d->Settle();
  const auto took = std::chrono::steady_clock::now() - start;
  d->OnPump({});
  names.push_back(d->AccessibleName("lblWait"));

  ASSERT_GE(pumps, kArticles);
  ASSERT_GE(names.size(), 2u);
  EXPECT_EQ(names.front(), "Please wait processing (1/" + std::to_string(kArticles) + ")...");
  EXPECT_EQ(names.back(), "");
  EXPECT_EQ(d->Text("lblWait"), "");
  // One each quarter of a second, the first and the last.
  const auto quarters = std::chrono::duration_cast<std::chrono::milliseconds>(took).count() / 250;
  EXPECT_LE(static_cast<long long>(names.size()), quarters + 3) << "over " << kArticles << " articles";
}

// A size without artwork of its own comes from the next larger picture,
// never from a smaller one scaled up.
TEST_F(QtWindow, IconSizesWithoutArtworkComeFromLargerArtwork) {
  const QIcon icon = win->windowIcon();
  auto art = [](int px) {
    return QImage(QStringLiteral(":/quillmoss/aaa-%1.png").arg(px)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
  };
  const std::pair<int, int> cases[] = {{36, 48}, {20, 24}, {72, 128}};
  for (const auto& [px, from] : cases) {
    const QImage got = icon.pixmap(QSize(px, px), 1.0).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(got, art(from).scaled(px, px, Qt::KeepAspectRatio, Qt::SmoothTransformation)) << px;
  }
}

TEST_F(QtWindow, IconsOfferSixteenAndThirtyTwoPixels) {
  const QList<QSize> sizes = win->windowIcon().availableSizes();
  EXPECT_TRUE(sizes.contains(QSize(16, 16)));
  EXPECT_TRUE(sizes.contains(QSize(32, 32)));
}

// The real picker opens with the home folder selected (an installed
// program lives in /usr/bin) in its parent, so that a folder beside it is
// one click away; it has the program's icon, leaves the main window
// usable, and a cancel changes nothing.
TEST_F(QtWindow, FolderPickerCancelChangesNothing) {
  ASSERT_NE(QDir::homePath(), QCoreApplication::applicationDirPath());
  QString title, at;
  QStringList selected;
  qint64 icon = 0;
  bool windowUsable = false;
  int polls = 0;
  std::function<void()> poll = [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<QFileDialog*>(w);
      if (!dialog || !dialog->isVisible()) continue;
      title = dialog->windowTitle();
      at = dialog->directory().absolutePath();
      selected = dialog->selectedFiles();
      icon = dialog->windowIcon().cacheKey();
      windowUsable = win->isEnabled() && QApplication::activeModalWidget() == nullptr;
      dialog->reject();
      return;
    }
    if (++polls < 200) QTimer::singleShot(10, poll);
  };
  QTimer::singleShot(0, poll);
  d->Click("cmdInputFolder");
  EXPECT_EQ(title, "Select Input Folder");
  EXPECT_EQ(at, QFileInfo(QDir::homePath()).absolutePath());
  EXPECT_EQ(selected, QStringList{QDir::homePath()});
  EXPECT_FALSE(win->windowIcon().isNull());
  EXPECT_EQ(icon, win->windowIcon().cacheKey());
  EXPECT_TRUE(windowUsable);
  EXPECT_EQ(d->Text("txtInputFolder"), "");
  EXPECT_EQ(d->Frm().lastFolder, FromQ(QDir::homePath() + "/"));
}

// The program writes nothing but the master: the picker test above, run
// in a child process with a scratch home and configuration folder, leaves
// both empty.
TEST(QtProgram, PickerWritesNoSettings) {
  EnsureApp();
  qmtest::TempDir dir;
  const QString home = ToQ(dir.Path("home")), config = ToQ(dir.Path("config"));
  ASSERT_TRUE(QDir().mkpath(home) && QDir().mkpath(config));
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("HOME", home);
  env.insert("XDG_CONFIG_HOME", config);
  env.insert("QT_QPA_PLATFORM", "offscreen");
  QProcess child;
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=QtWindow.FolderPickerCancelChangesNothing"});
  ASSERT_TRUE(child.waitForFinished(60000));
  const QString output = QString::fromLocal8Bit(child.readAll());
  EXPECT_EQ(child.exitCode(), 0) << FromQ(output);
  EXPECT_TRUE(output.contains("[  PASSED  ] 1 test.")) << FromQ(output);
  for (const QString& folder : {home, config}) {
    QStringList written;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) written << it.next();
    EXPECT_TRUE(written.isEmpty()) << FromQ(written.join(' '));
  }
}

// A folder field lets in a drag of local paths only, and a drop that its
// handler takes is a copy, so that the file manager keeps its folder. The
// other fields refuse files but keep the line edit's text drops.
TEST_F(QtWindow, DragsOntoTheFieldsTakeLocalPathsOrText) {
  qmtest::TempDir dir;
  const QString folder = ToQ(dir.Sub("In"));
  const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
  auto entered = [&](const char* field, QMimeData& mime) {
    QLineEdit* e = W<QLineEdit>(field);
    QDragEnterEvent enter(e->rect().center(), actions, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(e, &enter);
    return enter.isAccepted();
  };

  QMimeData text, web, local;
  text.setText(QStringLiteral("/typed/"));
  web.setUrls({QUrl(QStringLiteral("https://example.com/In/"))});
  local.setUrls({QUrl::fromLocalFile(folder)});
  local.setText(folder);  // file managers add the path as text
  EXPECT_FALSE(entered("txtInputFolder", text));
  EXPECT_FALSE(entered("txtInputFolder", web));
  EXPECT_TRUE(entered("txtInputFolder", local));
  EXPECT_FALSE(entered("txtMasterFilename", local));
  EXPECT_TRUE(entered("txtMasterFilename", text));

  ASSERT_TRUE(entered("txtTargetFolder", local));
  QLineEdit* target = W<QLineEdit>("txtTargetFolder");
  QDropEvent drop(QPointF(target->rect().center()), actions, &local, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &drop);
  EXPECT_TRUE(drop.isAccepted());
  EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
  EXPECT_EQ(d->Text("txtTargetFolder"), FromQ(folder));
}

TEST(QtMessageBox, NoIconTitleDefaultAndEscape) {
  EnsureApp();
  static int argc = 0;
  std::unique_ptr<forms::Runtime> rt = forms::qt::CreateQtRuntime(argc, nullptr);

  struct Case {
    forms::MsgStyle style;
    std::function<void(QMessageBox*)> act;
    forms::Answer expected;
    const char* what;
  };
  auto key = [](Qt::Key k) { return [k](QMessageBox* b) { QTest::keyClick(b, k); }; };
  auto click = [](QMessageBox::StandardButton sb) {
    return [sb](QMessageBox* b) { b->button(sb)->click(); };
  };
  const Case cases[] = {
      {forms::MsgStyle::YesNoCancel, key(Qt::Key_Return), forms::Answer::Yes, "Enter takes the default"},
      {forms::MsgStyle::YesNoCancel, key(Qt::Key_Escape), forms::Answer::Cancel, "Escape"},
      {forms::MsgStyle::YesNoCancel, [](QMessageBox* b) { b->close(); }, forms::Answer::Cancel, "close box"},
      {forms::MsgStyle::YesNoCancel, click(QMessageBox::No), forms::Answer::No, "No"},
      {forms::MsgStyle::Ok, key(Qt::Key_Escape), forms::Answer::Ok, "Escape on OK"},
      {forms::MsgStyle::Ok, key(Qt::Key_Return), forms::Answer::Ok, "Enter on OK"},
  };
  for (const Case& c : cases) {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::Information;
    Qt::TextFormat format = Qt::AutoText;
    int buttons = 0;
    QAbstractButton* def = nullptr;
    QAbstractButton* yes = nullptr;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      title = box->windowTitle(), text = box->text(), icon = box->icon(), format = box->textFormat();
      buttons = static_cast<int>(box->buttons().size());
      def = box->defaultButton(), yes = box->button(QMessageBox::Yes);
      c.act(box);
    });
    const forms::Answer a = rt->ShowMessage("Master File /in/<b>x</b>.txt\r\nline 2", c.style, "Quillmoss");
    EXPECT_EQ(a, c.expected) << c.what;
    EXPECT_EQ(title, "Quillmoss") << c.what;
    EXPECT_EQ(icon, QMessageBox::NoIcon) << c.what;
    // Shown as typed: markup stays text, CR LF breaks the line.
    EXPECT_EQ(format, Qt::PlainText) << c.what;
    EXPECT_EQ(text, "Master File /in/<b>x</b>.txt\nline 2") << c.what;
    if (c.style == forms::MsgStyle::YesNoCancel) {
      EXPECT_EQ(buttons, 3) << c.what;
      EXPECT_TRUE(def && def == yes) << c.what;
    } else {
      EXPECT_EQ(buttons, 1) << c.what;
    }
  }
}

TEST(QtShellUrl, WebAddressesAsTheyAreEverythingElseAsAFile) {
  EnsureApp();
  qmtest::TempDir dir;
  const std::string colon = dir.Sub("notes:2024");
  const std::pair<std::string, QUrl> cases[] = {
      {"https://example.com/vellumark", QUrl("https://example.com/vellumark")},
      {"/tmp/a b/#1 100%.txt", QUrl::fromLocalFile("/tmp/a b/#1 100%.txt")},
      {colon + "Master.txt", QUrl::fromLocalFile(ToQ(colon + "Master.txt"))},
      {"Master.txt", QUrl::fromLocalFile(QDir::current().absoluteFilePath("Master.txt"))},
  };
  for (const auto& [target, url] : cases) EXPECT_EQ(forms::qt::ShellUrl(target), url) << target;

  // Relative to the working folder, a name with a colon that exists is a file.
  const QString cwd = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(ToQ(dir.Folder())));
  const QUrl rel = forms::qt::ShellUrl("notes:2024");
  QDir::setCurrent(cwd);
  EXPECT_EQ(rel, QUrl::fromLocalFile(ToQ(dir.Folder() + "notes:2024")));
}

// The program's own loop: a close ends it, and a close while Process runs
// ends it only once the run has finished its block and returned. SIGINT,
// SIGTERM and SIGHUP end it too, when idle and during a run, which then
// stops inside the article it is on and adds nothing for it; the status
// is 128 + the signal's number.
TEST(QtProgram, ClosingOrASignalEndsTheLoop) {
  EnsureApp();
  qmtest::TempDir dir;
  const std::string in = dir.Sub("In"), out = dir.Sub("Out");
  for (const char* n : {"1.txt", "2.txt", "3.txt"}) qmtest::TempDir::WriteFile(in + n, "x");
  const std::string block = "<p>x</p>\r\n\r\n%BREAK%\r\n\r\n";

  struct {
    int sig;  // 0: the window is closed
    bool duringRun;
    int status;
    std::string master;
  } cases[] = {
      {0, false, 0, ""},
      {0, true, 0, block + block},
      {SIGHUP, false, 128 + SIGHUP, ""},
      {SIGTERM, true, 128 + SIGTERM, block},
      {SIGINT, true, 128 + SIGINT, block},
      // While the overwrite prompt waits: it is answered Cancel.
      {SIGTERM, true, 128 + SIGTERM, "old"},
  };
  for (const auto& c : cases) {
    const bool atPrompt = c.master == "old";
    qmtest::stdfs::remove(out + "Master.txt");
    if (atPrompt) qmtest::TempDir::WriteFile(out + "Master.txt", "old");
    QWidget* win = nullptr;
    int pumpsInArticle2 = 0;
    auto end = [&] {
      if (c.sig)
        raise(c.sig);
      else
        win->close();
    };
    forms::qt::QtOptions o;
    o.beforePump = [&] {
      auto* wait = win ? win->findChild<QLabel*>("lblWait") : nullptr;
      // The caption's pump of article 2, and the next one, inside its lines.
      if (wait && wait->text() == "Please wait processing (2/3)..." && ++pumpsInArticle2 == 2) end();
    };
    static int argc = 0;
    std::unique_ptr<forms::Runtime> rt = forms::qt::CreateQtRuntime(argc, nullptr, std::move(o));
    app::FrmMain frm(*rt);
    QTimer::singleShot(0, [&] {
      win = static_cast<QWidget*>(frm.form().NativeHandle());
      if (!c.duringRun) {
        end();
        return;
      }
      frm.txtInputFolder->SetText(in);
      frm.txtTargetFolder->SetText(out);
      QWidget* process = win->findChild<QWidget*>("cmdProcess");
      if (atPrompt) QTimer::singleShot(50, [&] { end(); });
      QTest::mouseClick(process, Qt::LeftButton, Qt::NoModifier, process->rect().center());
    });
    // A guard against a loop that never ends.
    QTimer guard;
    guard.setSingleShot(true);
    bool stuck = false;
    QObject::connect(&guard, &QTimer::timeout, [&] {
      stuck = true;
      QCoreApplication::exit(99);
    });
    guard.start(20000);
    EXPECT_EQ(frm.Run(), c.status) << c.sig << c.duringRun;
    EXPECT_FALSE(stuck) << c.sig << c.duringRun;
    forms::StopFlag() = 0;
    EXPECT_TRUE(frm.form().Closed());
    if (c.duringRun) {
      EXPECT_EQ(qmtest::TempDir::ReadFile(out + "Master.txt"), c.master) << c.sig;
      // The run got to its end with the widgets alive.
      EXPECT_EQ(win->findChild<QLabel*>("lblWait")->text(), "");
      EXPECT_TRUE(win->findChild<QWidget*>("cmdProcess")->isEnabled());
    }
  }
}

void CloseAllPickers() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* dialog = qobject_cast<QFileDialog*>(w)) dialog->reject();
}

// Closing the window while a "..." picker is open closes the picker too,
// and the program's loop ends; the field stays as it was.
TEST(QtProgram, ClosingWithAPickerOpenClosesItAndEnds) {
  EnsureApp();
  static int argc = 0;
  std::unique_ptr<forms::Runtime> rt = forms::qt::CreateQtRuntime(argc, nullptr);
  app::FrmMain frm(*rt);
  bool pickerSeen = false;
  int polls = 0;
  std::function<void()> poll = [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<QFileDialog*>(w);
      if (dialog && dialog->isVisible()) {
        pickerSeen = true;
        static_cast<QWidget*>(frm.form().NativeHandle())->close();
        return;
      }
    }
    if (++polls < 500) QTimer::singleShot(10, poll);
  };
  QTimer::singleShot(0, [&] {
    QTimer::singleShot(10, poll);
    QWidget* browse = static_cast<QWidget*>(frm.form().NativeHandle())->findChild<QWidget*>("cmdInputFolder");
    QTest::mouseClick(browse, Qt::LeftButton, Qt::NoModifier, browse->rect().center());
  });
  // The picker left open would keep the loop running: a guard ends every
  // loop then, and says so.
  bool timedOut = false;
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [&] {
    timedOut = true;
    CloseAllPickers();
    QCoreApplication::exit(99);
  });
  guard.start(5000);
  EXPECT_EQ(frm.Run(), 0);
  EXPECT_FALSE(timedOut);
  EXPECT_TRUE(pickerSeen);
  EXPECT_TRUE(frm.form().Closed());
  for (QWidget* w : QApplication::topLevelWidgets())
    EXPECT_FALSE(qobject_cast<QFileDialog*>(w) && w->isVisible()) << "a picker is still open";
  EXPECT_EQ(frm.txtInputFolder->Text(), "");
}

}  // namespace
