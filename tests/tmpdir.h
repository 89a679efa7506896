// A fresh temporary folder per test, and helpers for file bytes.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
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
      std::error_code ec;
      if (stdfs::create_directory(path_, ec)) break;
    }
  }
  ~TempDir() {
    std::error_code ec;
    stdfs::permissions(path_, stdfs::perms::all, ec);
    stdfs::remove_all(path_, ec);
  }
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
    ASSERT_TRUE(f.good()) << path;
  }
  static std::string ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
  }

 private:
  stdfs::path path_;
};

// The three articles of the worked example and the 77 bytes they give.
inline const char kArticleA[] = "Hello\r\n\r\n   \r\nWorld";
inline const char kArticleB[] = "Line one\r\n";
inline const char kWorkedMaster[] =
    "<p>Hello</p>\r\n\r\n\r\n<p>World</p>\r\n\r\n%BREAK%\r\n\r\n"
    "<p>Line one</p>\r\n\r\n\r\n%BREAK%\r\n\r\n";

}  // namespace qmtest
