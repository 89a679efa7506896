// A growable byte buffer for article-sized data, kept for a whole run so
// that many articles cost one allocation.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <utility>

#include "fsys/memory.h"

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
  bool empty() const { return size_ == 0; }
  void clear() { size_ = 0; }

  // Room for at least `n` bytes; throws std::bad_alloc.
  void reserve(size_t n) {
    if (n <= cap_) return;
    void* p = fsys::AllocLarge(n);
    if (p == nullptr) throw std::bad_alloc();
    if (size_) std::memcpy(p, data_, size_);
    fsys::FreeLarge(data_, cap_);
    data_ = static_cast<char*>(p);
    cap_ = n;
  }
  // New bytes are left as they are, not zeroed.
  void resize(size_t n) {
    reserve(n);
    size_ = n;
  }
  void append(const char* p, size_t n) {
    std::memcpy(Extend(*this, n), p, n);
    size_ += n;
  }
  // Room for `n` more bytes; Commit takes the end of what was written.
  friend char* Extend(Buffer& b, size_t n) {
    if (b.size_ + n > b.cap_) b.reserve(std::max(b.size_ + n, b.cap_ + b.cap_ / 2 + 64));
    return b.data_ + b.size_;
  }
  friend void Commit(Buffer& b, const char* end) { b.size_ = static_cast<size_t>(end - b.data_); }

  void swap(Buffer& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(cap_, other.cap_);
  }

  void Release() {
    fsys::FreeLarge(data_, cap_);
    data_ = nullptr;
    size_ = cap_ = 0;
  }

 private:
  char* data_ = nullptr;
  size_t size_ = 0;
  size_t cap_ = 0;
};

}  // namespace merge
