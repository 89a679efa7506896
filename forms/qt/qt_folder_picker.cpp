// Qt Widgets backend: the folder picker.
// Implements: a parentless QFileDialog for folders, opened at the start
// folder's parent with the start folder selected, in a loop of its own,
// and cancelled when the window closes.
// Leaves out: items without a local path and paths that do not fit 4096
// bytes, which give nothing.
#include "forms/qt/qt_folder_picker.h"

#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <algorithm>
#include <vector>

#include "forms/qt/qt_text.h"

namespace forms::qt {

namespace {

// A path and its NUL must fit the Linux longest path.
constexpr size_t kPathBuffer = 4096;

// The pickers that are open, innermost last. The window opens one at a
// time; the list does not count on it.
std::vector<QFileDialog*> g_open;

}  // namespace

// The dialog has no parent and runs in a loop of its own without being
// modal, so the main window stays usable while it is open, as the Win32
// picker without an owner leaves it.
std::optional<std::string> ShowFolderPicker(const std::string& title, const std::string& startFolder) {
  QFileDialog dialog(nullptr, ToQ(title));
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly, true);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setObjectName(QStringLiteral("folderPicker"));
  // Opened at the start folder's parent with the start folder selected, as
  // the shell's picker selects it in its tree: a folder beside it is one
  // click away, and OK takes the start folder itself. The root has lost its
  // one separator.
  if (startFolder.empty()) {
    dialog.setDirectory(QStringLiteral("/"));
  } else {
    const QFileInfo start(ToQ(startFolder));
    dialog.setDirectory(start.absolutePath());
    dialog.selectFile(start.absoluteFilePath());
  }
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

}  // namespace forms::qt
