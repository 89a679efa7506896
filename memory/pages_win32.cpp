// Windows pages: VirtualAlloc, whose pages the system zeroes lazily, when
// first touched.
#include <windows.h>

#include "memory/pages.h"

namespace memory {

void* MapPages(size_t size) { return VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE); }

void UnmapPages(void* block, size_t) { VirtualFree(block, 0, MEM_RELEASE); }

}  // namespace memory
