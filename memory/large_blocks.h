// Memory for article-sized buffers: a small block comes from the C heap; a
// large one straight from the system as whole pages (memory/pages.h), with
// huge pages where the system offers them, and is never zero-filled by the
// program.
#pragma once

#include <cstddef>

namespace memory {

// From this size on a block is whole pages of the system's.
inline constexpr size_t kPagesFrom = size_t{1} << 20;

// Null when the memory cannot be had.
void* AllocLarge(size_t size);
// `size` is the size that AllocLarge was asked for.
void FreeLarge(void* block, size_t size);

}  // namespace memory
