// Qt Widgets backend: fsys::Picker on QFileDialog and forms::IconApi on
// window icons.
#include "forms/qt/qt_shell.h"

#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QIcon>
#include <QMap>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "forms/qt/qt_form.h"

namespace forms::qt {

// ---- folder picker ----

void* QtPicker::LocalAlloc(uint32_t, size_t size) { return std::malloc(size ? size : 1); }
void QtPicker::RtlMoveMemory(void* dest, const void* src, size_t size) { std::memmove(dest, src, size); }
void QtPicker::LocalFree(void* block) { std::free(block); }
void QtPicker::CoTaskMemFree(void* item) { delete static_cast<std::string*>(item); }

// The dialog has no parent and runs in a loop of its own without being
// modal, so the main window stays usable while it is open, as the shell's
// picker without an owner leaves it.
void* QtPicker::SHBrowseForFolderA(fsys::BrowseInfo& bi) {
  QFileDialog dialog(nullptr, ToQ(bi.lpszTitle ? bi.lpszTitle : ""));
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly, true);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setObjectName(QStringLiteral("folderPicker"));
  QEventLoop loop;
  QObject::connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
  dialog.show();
  if (bi.lpfn) bi.lpfn(&dialog, fsys::kBffmInitialized, 0, bi.lParam);
  if (dialog.isVisible()) loop.exec();
  if (dialog.result() != QDialog::Accepted) return nullptr;
  const QStringList chosen = dialog.selectedFiles();
  // A confirmed item without a local path gives an empty path.
  return new std::string(chosen.isEmpty() ? std::string() : FromQ(chosen.first()));
}

bool QtPicker::SHGetPathFromIDListA(void* item, char* buffer) {
  const std::string& path = *static_cast<std::string*>(item);
  if (path.empty() || path.size() + 1 > PathBufferSize()) return false;
  std::memcpy(buffer, path.c_str(), path.size() + 1);
  return true;
}

intptr_t QtPicker::SendMessageA(fsys::Hwnd hwnd, uint32_t msg, intptr_t wParam, intptr_t lParam) {
  if (msg != fsys::kBffmSetSelectionA || !wParam || !lParam) return 0;
  auto* dialog = static_cast<QFileDialog*>(hwnd);
  QString start = ToQ(reinterpret_cast<const char*>(lParam));
  if (start.isEmpty()) start = QStringLiteral("/");  // the root lost its one separator
  dialog->setDirectory(start);
  return 1;
}

// ---- window icons ----

namespace {

// Shared handles: one pixmap per group and size for the life of the program.
std::map<std::pair<std::string, int>, std::unique_ptr<QPixmap>>& Loaded() {
  static std::map<std::pair<std::string, int>, std::unique_ptr<QPixmap>> loaded;
  return loaded;
}

struct WindowIcons {
  QPixmap big, small;
};

}  // namespace

Hwnd QtIcons::GetWindow(Hwnd, uint32_t) { return nullptr; }

int QtIcons::GetSystemMetrics(int index) {
  switch (index) {
    case kSmCxIcon:
    case kSmCyIcon: return 32;
    case kSmCxSmIcon:
    case kSmCySmIcon: return 16;
    default: return 0;
  }
}

void* QtIcons::ModuleHandle() {
  static int module;
  return &module;
}

void* QtIcons::LoadImageA(void*, const char* name, uint32_t type, int cx, int, uint32_t) {
  if (type != kImageIcon || name == nullptr) return nullptr;
  const auto key = std::make_pair(std::string(name), cx);
  auto& loaded = Loaded();
  auto it = loaded.find(key);
  if (it != loaded.end()) return it->second.get();
  // The group's picture drawn nearest the size, larger ones first.
  static const int kSizes[] = {16, 24, 32, 48, 64, 128, 256};
  const QString base = QStringLiteral(":/quillmoss/") + QString::fromUtf8(name).toLower() + QLatin1Char('-');
  QPixmap pm;
  for (int s : kSizes) {
    if (s < cx) continue;
    if (pm.load(base + QString::number(s) + QStringLiteral(".png"))) break;
  }
  if (pm.isNull()) return nullptr;
  if (pm.width() != cx) pm = pm.scaled(cx, cx, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  auto owned = std::make_unique<QPixmap>(pm);
  QPixmap* handle = owned.get();
  loaded.emplace(key, std::move(owned));
  return handle;
}

intptr_t QtIcons::SendMessageA(Hwnd hwnd, uint32_t msg, intptr_t wParam, intptr_t lParam) {
  auto* window = static_cast<QWidget*>(hwnd);
  if (msg != kWmSetIcon || window == nullptr) return 0;
  // The window keeps its two icons in a property, so that setting one
  // leaves the other.
  QPixmap big = window->property("qmIconBig").value<QPixmap>();
  QPixmap small = window->property("qmIconSmall").value<QPixmap>();
  const QPixmap icon = lParam ? *reinterpret_cast<const QPixmap*>(lParam) : QPixmap();
  (wParam == kIconBig ? big : small) = icon;
  window->setProperty("qmIconBig", big);
  window->setProperty("qmIconSmall", small);
  QIcon combined;
  if (!big.isNull()) combined.addPixmap(big);
  if (!small.isNull()) combined.addPixmap(small);
  window->setWindowIcon(combined);
  return 0;
}

}  // namespace forms::qt
