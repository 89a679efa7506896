// A fresh temporary folder per test, and helpers for file bytes. A fixture
// that cannot be made throws, which ends the test as failed.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>

namespace qmtest {

namespace stdfs = std::filesystem;

inline char Sep() { return static_cast<char>(stdfs::path::preferred_separator); }

class TempDir {
 public:
  TempDir() {
    std::random_device rd;
    for (;;) {
      path_ = stdfs::temp_directory_path() / ("qm-test-" + std::to_string(rd()));
      // Throws unless the folder was made or its random name was taken.
      if (stdfs::create_directory(path_)) break;
    }
  }
  ~TempDir() { RemoveTree(path_); }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The folder text, ending with its separator.
  std::string Folder() const { return path_.string() + Sep(); }
  std::string Path(const std::string& name) const { return Folder() + name; }
  std::string Sub(const std::string& name) const {
    stdfs::create_directories(path_ / name);
    return Path(name) + Sep();
  }
  void Write(const std::string& name, const std::string& bytes) const { WriteFile(Path(name), bytes); }

  static void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    f.close();
    if (!f) throw std::runtime_error("could not write the fixture " + path);
  }
  static std::string ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
  }

 private:
  // Removes what it can and goes on past the rest: remove_all never ends
  // on an entry that the system says it removed and did not (a Windows
  // name with a trailing dot).
  static void RemoveTree(const stdfs::path& dir) {
    std::error_code ec;
    stdfs::permissions(dir, stdfs::perms::all, ec);
    stdfs::directory_iterator it(dir, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
      if (it->is_directory(ec) && !it->is_symlink(ec))
        RemoveTree(it->path());
      else
        stdfs::remove(it->path(), ec);
      ec.clear();
    }
    stdfs::remove(dir, ec);
  }

  stdfs::path path_;
};

}  // namespace qmtest
