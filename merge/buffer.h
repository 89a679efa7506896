// A growable byte buffer, kept for a whole run so that many articles cost
// one allocation.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>

#include "memory/large_blocks.h"

namespace merge {

class Buffer {
 public:
  Buffer() = default;
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;
  ~Buffer() { Release(); }

  char* data() { return data_; }
  const char* data() const { return data_; }
  size_t size() const { return size_; }
  size_t capacity() const { return cap_; }
  bool empty() const { return size_ == 0; }
  void clear() { size_ = 0; }

  // Room for at least `n` bytes, keeping the content; throws std::bad_alloc.
  void reserve(size_t n) {
    if (n <= cap_) return;
    void* p = memory::AllocLarge(n);
    if (p == nullptr) throw std::bad_alloc();
    if (size_) std::memcpy(p, data_, size_);
    memory::FreeLarge(data_, cap_);
    data_ = static_cast<char*>(p);
    cap_ = n;
  }
  // New bytes are left as they are, not zeroed.
  void resize(size_t n) {
    reserve(n);
    size_ = n;
  }
  // Room for `n` more bytes, growing by half at least; SetEnd takes the end
  // of what was written.
  char* Extend(size_t n) {
    if (size_ + n > cap_) reserve(std::max(size_ + n, cap_ + cap_ / 2 + 64));
    return data_ + size_;
  }
  void SetEnd(const char* end) { size_ = static_cast<size_t>(end - data_); }

  void Release() {
    memory::FreeLarge(data_, cap_);
    data_ = nullptr;
    size_ = cap_ = 0;
  }

 private:
  char* data_ = nullptr;
  size_t size_ = 0;
  size_t cap_ = 0;
};

}  // namespace merge
