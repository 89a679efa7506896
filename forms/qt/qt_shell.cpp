// Qt Widgets backend: the folder picker and the icon groups.
// Implements: a parentless QFileDialog for folders, opened at the start
// folder in a loop of its own and cancelled when the window closes, and
// the icons of a group at the style's large and small sizes, also in each
// screen's device pixels, one QIcon per group. Leaves out: items without a
// local path and paths that do not fit 4096 bytes, which give nothing.
#include "forms/qt/qt_shell.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QStyle>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "forms/qt/qt_form.h"

namespace forms::qt {

namespace {

// A path and its NUL must fit the Linux longest path.
constexpr size_t kPathBuffer = 4096;

// The pickers that are open, innermost last: the other "..." button can
// open a second one while the first is up.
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

QIcon GroupIcon(const std::string& group) {
  static std::map<std::string, QIcon> loaded;
  auto it = loaded.find(group);
  if (it != loaded.end()) return it->second;
  QStyle* style = QApplication::style();
  const QString base = QStringLiteral(":/quillmoss/") + ToQ(group).toLower() + QLatin1Char('-');
  // The style's large and small icon sizes, and the same in the device
  // pixels of each screen that Qt scales: at 144 DPI the window manager
  // draws the small icon at 24 pixels.
  std::set<int> sizes;
  for (const QStyle::PixelMetric metric : {QStyle::PM_LargeIconSize, QStyle::PM_SmallIconSize}) {
    const int size = style->pixelMetric(metric);
    sizes.insert(size);
    for (const QScreen* screen : QGuiApplication::screens())
      sizes.insert(static_cast<int>(std::lround(size * screen->devicePixelRatio())));
  }
  QIcon icon;
  for (const int size : sizes) {
    // The group's picture drawn nearest the size, larger ones first.
    QPixmap pm;
    for (int s : {16, 24, 32, 48, 64, 128, 256}) {
      if (s >= size && pm.load(base + QString::number(s) + QStringLiteral(".png"))) break;
    }
    if (pm.isNull()) continue;
    if (pm.width() != size) pm = pm.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    icon.addPixmap(pm);
  }
  loaded.emplace(group, icon);
  return icon;
}

}  // namespace forms::qt
