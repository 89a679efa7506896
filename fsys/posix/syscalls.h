// The system calls under the POSIX file code's loops, called through
// pointers so that tests can put faults beneath those loops.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

namespace fsys::posix {

struct SysCalls {
  ssize_t (*read)(int fd, void* buffer, size_t size);
  ssize_t (*write)(int fd, const void* data, size_t size);
  int (*ftruncate)(int fd, off_t length);
  int (*fstat)(int fd, struct stat* st);
};

// The calls in use; the system's own unless a test swapped them.
SysCalls& Calls();

}  // namespace fsys::posix
