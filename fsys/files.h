// Binary file access for the merge run: articles are opened for reading
// only, the master for writing at its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fsys/status.h"

namespace fsys {

class File {
 public:
  virtual ~File() = default;
  virtual Status Length(int64_t& length) = 0;
  // Reads the next `size` bytes, from the start of the file on the first
  // call; fewer arrive only at the end of the file. `got` tells how many.
  virtual Status Read(char* buffer, size_t size, size_t& got) = 0;
  // Writes at the end of the file; `written` tells how many bytes the
  // system says it wrote.
  virtual Status Append(const char* data, size_t size, size_t& written) = 0;
  virtual Status Truncate(int64_t length) = 0;
  virtual Status Close() = 0;
};

enum class OpenArticleResult { Opened, Missing, Failed };

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Opens an existing regular disk file for reading, without blocking on
  // FIFOs or devices and without creating anything.
  virtual std::unique_ptr<File> OpenArticle(const std::string& path, OpenArticleResult& result,
                                            std::string& reason) = 0;
  // Opens for writing at the end, creating a missing file and keeping an
  // existing file's content. The path follows the platform's ordinary
  // rules.
  virtual std::unique_ptr<File> OpenMaster(const std::string& path, Status& status) = 0;
  virtual Status Delete(const std::string& path) = 0;
  // True when the article path and the master path name the same existing
  // file.
  virtual bool SameFile(const std::string& article, const std::string& master) = 0;

  // The master, asked about once, as a listing of `folder` would know it.
  struct MasterIdentity {
    bool found = false;      // the master exists and was asked about
    bool elsewhere = false;  // no entry of the folder can be it
    // Its number in the folder's listing (FindData::id): an entry with
    // another known number is another file. 0: compare with SameFile.
    uint64_t listedId = 0;
  };
  // By default every entry is compared with SameFile.
  virtual MasterIdentity IdentifyMaster(const std::string& master, const std::string& folder) {
    (void)master, (void)folder;
    return {true, false, 0};
  }
};

FileSystem& SystemFileSystem();

// Standard descriptors 0 to 2 that are closed when the program starts are
// given the null device, so that no file that the program or a library
// opens takes one of their numbers and receives what is meant for standard
// output or error. Returns a bit (1 << descriptor) for each that was
// closed. Windows has no such numbers: nothing happens there.
unsigned HoldStandardDescriptors();

}  // namespace fsys
