// Memory for article-sized buffers: large blocks come straight from the
// system, with huge pages where it offers them, and are never zero-filled.
#pragma once

#include <cstddef>

namespace fsys {

// Null when the memory cannot be had.
void* AllocLarge(size_t size);
void FreeLarge(void* block, size_t size);

}  // namespace fsys
