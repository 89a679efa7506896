// POSIX large blocks: implements fsys::AllocLarge with anonymous mmap and a
// huge-page hint, which saves most page faults on a large article.
#include <sys/mman.h>

#include <cstdlib>

#include "fsys/memory.h"

namespace fsys {

namespace {
constexpr size_t kMapFrom = 1u << 20;
}

void* AllocLarge(size_t size) {
  if (size < kMapFrom) return std::malloc(size ? size : 1);
  void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return nullptr;
#ifdef MADV_HUGEPAGE
  madvise(p, size, MADV_HUGEPAGE);
#endif
  return p;
}

void FreeLarge(void* block, size_t size) {
  if (block == nullptr) return;
  if (size < kMapFrom)
    std::free(block);
  else
    munmap(block, size);
}

}  // namespace fsys
