// Qt Widgets backend: the runtime of the Linux program, with the hooks that
// tests and the benchmark inject.
// Implements: creating the runtime and ShellUrl, the address a shell open
// hands the desktop. Leaves out: everything else, which only the runtime's
// interface (forms/forms.h) shows.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <QUrl>

#include "forms/forms.h"
#include "fsys/lister.h"

namespace forms::qt {

struct QtOptions {
  // Lists the folders of the hidden file list; the system's when null.
  fsys::Lister* lister = nullptr;
  // Opens a file or web address in place of the desktop's handler.
  std::function<void(const std::string&)> opener;
  // Runs at every pump, before the pump handles events.
  std::function<void()> beforePump;
  // Runs each time a pump dispatches events (a benchmark's probe).
  std::function<void()> onDispatch;
};

// Creates the QApplication unless one exists already.
std::unique_ptr<Runtime> CreateQtRuntime(int& argc, char** argv, QtOptions options = {});

// What the desktop is asked to open for a shell-open target: a web address
// as it is, anything else as a local file (made absolute).
QUrl ShellUrl(const std::string& target);

}  // namespace forms::qt
