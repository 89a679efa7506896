// Existence probe: judges a folder or a file by listing its folder.
#pragma once

#include <string>

#include "fsys/lister.h"

namespace fsys {

// Folder mode (filePath empty): true when folderPath can be listed.
// File mode: true when the file's folder lists the entry that opening the
// file path reaches: names compared without regard to case where the file
// system ignores it. Both empty: false.
bool PathExists(std::string filePath, std::string folderPath, Lister& lister = SystemLister()) noexcept;

}  // namespace fsys
