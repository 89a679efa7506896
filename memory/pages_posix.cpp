// POSIX pages: anonymous mmap with a huge-page hint, which saves most page
// faults on a large article.
#include <sys/mman.h>

#include "memory/pages.h"

namespace memory {

void* MapPages(size_t size) {
  void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return nullptr;
#ifdef MADV_HUGEPAGE
  madvise(p, size, MADV_HUGEPAGE);
#endif
  return p;
}

void UnmapPages(void* block, size_t size) { munmap(block, size); }

}  // namespace memory
