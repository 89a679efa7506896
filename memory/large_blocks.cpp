/*
 * Blocks under kPagesFrom come from malloc and larger ones from MapPages; FreeLarge picks the same
 * source from the same size.
 */
#include "memory/large_blocks.h"

#include <cstdlib>

#include "memory/pages.h"

namespace memory {

void* AllocLarge(size_t size) {
  // A zero size asks for one byte, so null means only failure.
  if (size < kPagesFrom) return std::malloc(size ? size : 1);
  return MapPages(size);
}

void FreeLarge(void* block, size_t size) {
  if (block == nullptr) return;
  if (size < kPagesFrom)
    std::free(block);
  else
    UnmapPages(block, size);
}

}  // namespace memory
