// Windows large blocks: implements fsys::AllocLarge with VirtualAlloc for
// large blocks, which come zeroed lazily by the system.
#include <windows.h>

#include <cstdlib>

#include "fsys/memory.h"

namespace fsys {

namespace {
constexpr size_t kMapFrom = 1u << 20;
}

void* AllocLarge(size_t size) {
  if (size < kMapFrom) return std::malloc(size ? size : 1);
  return VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

void FreeLarge(void* block, size_t size) {
  if (block == nullptr) return;
  if (size < kMapFrom)
    std::free(block);
  else
    VirtualFree(block, 0, MEM_RELEASE);
}

}  // namespace fsys
