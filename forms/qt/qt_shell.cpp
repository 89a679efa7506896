// Qt Widgets backend: the folder picker and the icon groups.
// Implements: a parentless QFileDialog for folders, opened at the start
// folder in a loop of its own and cancelled when the window closes, and
// the icons of a group at the style's large and small sizes, each size in
// device pixels drawn from the artwork made for it or from larger artwork,
// one QIcon per group. Leaves out: items without a
// local path and paths that do not fit 4096 bytes, which give nothing.
#include "forms/qt/qt_shell.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <algorithm>
#include <map>
#include <vector>

#include "forms/qt/qt_form.h"

namespace forms::qt {

namespace {

// A path and its NUL must fit the Linux longest path.
constexpr size_t kPathBuffer = 4096;

// The pickers that are open, innermost last. The window opens one at a
// time; the list does not count on it.
std::vector<QFileDialog*> g_open;

}  // namespace

// The dialog has no parent and runs in a loop of its own without being
// modal, so the main window stays usable while it is open, as the shell's
// picker without an owner leaves it.
std::optional<std::string> PickFolderWithDialog(const std::string& title, const std::string& startFolder) {
  QFileDialog dialog(nullptr, ToQ(title));
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly, true);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setObjectName(QStringLiteral("folderPicker"));
  // The root has lost its one separator.
  dialog.setDirectory(startFolder.empty() ? QStringLiteral("/") : ToQ(startFolder));
  QEventLoop loop;
  QObject::connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
  g_open.push_back(&dialog);
  struct Closed {
    QFileDialog* d;
    ~Closed() { g_open.erase(std::find(g_open.begin(), g_open.end(), d)); }
  } closed{&dialog};
  dialog.show();
  if (dialog.isVisible()) loop.exec();
  if (dialog.result() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return std::nullopt;
  std::string path = FromQ(chosen.first());
  if (path.empty() || path.size() + 1 > kPathBuffer) return std::nullopt;
  return path;
}

void CloseFolderPickers() {
  for (QFileDialog* d : std::vector<QFileDialog*>(g_open)) d->reject();
}

namespace {

// The artwork of an icon group. Each size is drawn from the picture made
// for it, else from the smallest larger one scaled down, never from a
// smaller one scaled up (but past the largest). The sizes offered are the
// style's; the window system asks for each in device pixels, which at a
// scale of 1.5 are the 24 and 48 pixel pictures themselves.
class ArtIconEngine final : public QIconEngine {
 public:
  ArtIconEngine(std::map<int, QPixmap> art, QList<QSize> offered) : art_(std::move(art)), offered_(std::move(offered)) {}

  QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
    const int side = std::min(size.width(), size.height());
    if (art_.empty() || side <= 0) return {};
    auto it = art_.lower_bound(side);
    if (it == art_.end()) --it;
    QPixmap pm = it->second;
    if (pm.width() != side) pm = pm.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return pm;
  }
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    QPixmap pm = pixmap(rect.size() * dpr, mode, state);
    pm.setDevicePixelRatio(dpr);
    painter->drawPixmap(rect, pm);
  }
  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return offered_; }
  QIconEngine* clone() const override { return new ArtIconEngine(*this); }
  QString key() const override { return QStringLiteral("QuillmossArt"); }
  bool isNull() override { return art_.empty(); }

 private:
  std::map<int, QPixmap> art_;  // by width
  QList<QSize> offered_;
};

}  // namespace

QIcon GroupIcon(const std::string& group) {
  static std::map<std::string, QIcon> loaded;
  auto it = loaded.find(group);
  if (it != loaded.end()) return it->second;
  const QString base = QStringLiteral(":/quillmoss/") + ToQ(group).toLower() + QLatin1Char('-');
  std::map<int, QPixmap> art;
  for (int s : {16, 24, 32, 48, 64, 128, 256}) {
    QPixmap pm;
    if (pm.load(base + QString::number(s) + QStringLiteral(".png"))) art.emplace(pm.width(), pm);
  }
  QIcon icon;
  if (!art.empty()) {
    // The style's large and small icon sizes; with Qt's scaling the window
    // system asks for them in device pixels.
    QStyle* style = QApplication::style();
    QList<QSize> offered;
    for (const QStyle::PixelMetric metric : {QStyle::PM_SmallIconSize, QStyle::PM_LargeIconSize}) {
      const int size = style->pixelMetric(metric);
      if (!offered.contains(QSize(size, size))) offered << QSize(size, size);
    }
    icon = QIcon(new ArtIconEngine(std::move(art), offered));
  }
  loaded.emplace(group, icon);
  return icon;
}

}  // namespace forms::qt
