// Whole pages from the system, for the large blocks of large_blocks.h; one
// file per platform (pages_posix.cpp, pages_win32.cpp), picked in CMake.
#pragma once

#include <cstddef>

namespace memory {

// Null when the pages cannot be had.
void* MapPages(size_t size);
// `size` is the size that MapPages was asked for.
void UnmapPages(void* block, size_t size);

}  // namespace memory
