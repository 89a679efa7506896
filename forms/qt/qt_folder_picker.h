// Qt Widgets backend: the folder picker.
// Implements: the picker on QFileDialog. Leaves out: the Win32 picker's
// record, block and callback, which have no Qt counterpart.
#pragma once

#include <optional>
#include <string>

namespace forms::qt {

// The last hop of Runtime::PickFolder (qt_runtime.cpp), over QFileDialog.
// The confirmed folder, or nothing on cancel, for a path that is not
// local, or for one longer than the platform's longest path.
std::optional<std::string> ShowFolderPicker(const std::string& title, const std::string& startFolder);

// Cancels every picker that is open, as when the main window closes.
void CloseFolderPickers();

}  // namespace forms::qt
