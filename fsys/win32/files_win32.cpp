// Windows binary file access: implements fsys::FileSystem with CreateFileW
// for articles and the master, every path in the core's form of
// wide_names.h, DeleteFileW, ReadFile, WriteFile and SetEndOfFile. Reasons
// come from FormatMessageA.
#include <windows.h>

#include <string>

#include "fsys/files.h"
#include "fsys/win32/syscalls.h"
#include "fsys/win32/wide_names.h"

namespace fsys {

win32::SysCalls& win32::Calls() {
  static SysCalls calls{ReadFile, WriteFile, GetFileSizeEx, SetFilePointerEx, SetEndOfFile};
  return calls;
}

namespace {

using win32::Calls;

std::string Reason(DWORD code) {
  char* text = nullptr;
  const DWORD n = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string out = n ? std::string(text, n) : "error " + std::to_string(code);
  if (text) LocalFree(text);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' ' || out.back() == '.'))
    out.pop_back();
  return out;
}

Status LastError() { return Status::Fail(Reason(GetLastError())); }

// An article's path goes absolute under the \\?\ prefix, which names the
// file itself, so that a listed name such as aux.txt never reaches a
// device. The master's path follows the ordinary rules, so that the file
// it names is one that every tool can open and delete. Every name crosses
// in its own letters, so a name outside the code page opens.
std::wstring ArticlePath(const std::string& path) {
  std::wstring wide = win32::WideText(path);
  if (wide.rfind(L"\\\\", 0) == 0) return wide;
  const auto cut = wide.find_last_of(L"\\/");
  const std::wstring folder = cut == std::wstring::npos ? L"." : wide.substr(0, cut + 1);
  const std::wstring name = cut == std::wstring::npos ? wide : wide.substr(cut + 1);
  // Most folders fit the first buffer; a longer one takes the size asked.
  wchar_t first[MAX_PATH * 2];
  DWORD n = GetFullPathNameW(folder.c_str(), MAX_PATH * 2, first, nullptr);
  if (n == 0) return wide;
  std::wstring out;
  if (n < MAX_PATH * 2) {
    out.assign(first, n);
  } else {
    out.assign(n, L'\0');
    n = GetFullPathNameW(folder.c_str(), n, out.data(), nullptr);
    if (n == 0 || n >= out.size()) return wide;
    out.resize(n);
  }
  for (wchar_t& c : out)
    if (c == L'/') c = L'\\';
  if (out.back() != L'\\') out += L'\\';
  out += name;
  if (out.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + out.substr(2);
  return L"\\\\?\\" + out;
}

class WinFile final : public File {
 public:
  explicit WinFile(HANDLE h) : h_(h) {}
  ~WinFile() override {
    if (h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
  }
  Status Length(int64_t& length) override {
    LARGE_INTEGER size;
    if (!Calls().getFileSizeEx(h_, &size)) return LastError();
    length = size.QuadPart;
    return Status::Ok();
  }
  Status Read(char* buffer, size_t size, size_t& got) override {
    got = 0;
    while (got < size) {
      const DWORD chunk = static_cast<DWORD>(std::min<size_t>(size - got, 1u << 30));
      DWORD n = 0;
      if (!Calls().readFile(h_, buffer + got, chunk, &n, nullptr)) return LastError();
      if (n == 0) break;
      got += n;
    }
    return Status::Ok();
  }
  Status Append(const char* data, size_t size, size_t& written) override {
    written = 0;
    LARGE_INTEGER pos;
    pos.QuadPart = 0;
    if (!Calls().setFilePointerEx(h_, pos, nullptr, FILE_END)) return LastError();
    while (written < size) {
      const DWORD chunk = static_cast<DWORD>(std::min<size_t>(size - written, 1u << 30));
      DWORD n = 0;
      if (!Calls().writeFile(h_, data + written, chunk, &n, nullptr)) return LastError();
      written += n;
      if (n < chunk) break;  // reported as success; the caller compares
    }
    return Status::Ok();
  }
  Status Truncate(int64_t length) override {
    LARGE_INTEGER pos;
    pos.QuadPart = length;
    if (!Calls().setFilePointerEx(h_, pos, nullptr, FILE_BEGIN) || !Calls().setEndOfFile(h_)) return LastError();
    return Status::Ok();
  }
  Status Close() override {
    HANDLE h = h_;
    h_ = INVALID_HANDLE_VALUE;
    if (!CloseHandle(h)) return LastError();
    return Status::Ok();
  }

 private:
  HANDLE h_;
};

class WinFileSystem final : public FileSystem {
 public:
  std::unique_ptr<File> OpenArticle(const std::string& path, OpenArticleResult& result,
                                    std::string& reason) override {
    HANDLE h = CreateFileW(ArticlePath(path).c_str(), GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
      const DWORD code = GetLastError();
      result = (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) ? OpenArticleResult::Missing
                                                                              : OpenArticleResult::Failed;
      reason = Reason(code);
      return nullptr;
    }
    if (GetFileType(h) != FILE_TYPE_DISK) {
      CloseHandle(h);
      result = OpenArticleResult::Failed;
      reason = "not a disk file";
      return nullptr;
    }
    result = OpenArticleResult::Opened;
    return std::make_unique<WinFile>(h);
  }
  std::unique_ptr<File> OpenMaster(const std::string& path, Status& status) override {
    HANDLE h = CreateFileW(win32::WideText(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
      status = LastError();
      return nullptr;
    }
    // A master named after a device (aux.txt, nul) would reach it.
    if (GetFileType(h) != FILE_TYPE_DISK) {
      CloseHandle(h);
      status = Status::Fail("not a disk file");
      return nullptr;
    }
    status = Status::Ok();
    return std::make_unique<WinFile>(h);
  }
  Status Delete(const std::string& path) override {
    if (!DeleteFileW(win32::WideText(path).c_str())) return LastError();
    return Status::Ok();
  }
  bool SameFile(const std::string& article, const std::string& master) override {
    BY_HANDLE_FILE_INFORMATION ia, ib;
    return Identity(ArticlePath(article), ia) && Identity(win32::WideText(master), ib) && Same(ia, ib);
  }
  // The listing gives no file index, so the articles are compared one by
  // one, and only when the master lies in the input folder itself.
  MasterIdentity IdentifyMaster(const std::string& master, const std::string& folder) override {
    const std::wstring path = win32::WideText(master);
    BY_HANDLE_FILE_INFORMATION im, iparent, ifolder;
    if (!Identity(path, im)) return {};
    const auto cut = path.find_last_of(L"\\/");
    const std::wstring parent = cut == std::wstring::npos ? L"." : path.substr(0, cut + 1);
    if (!Identity(parent, iparent) || !Identity(win32::WideText(folder), ifolder)) return {true, false, 0};
    return {true, !Same(iparent, ifolder), 0};
  }

 private:
  static bool Identity(const std::wstring& p, BY_HANDLE_FILE_INFORMATION& info) {
    HANDLE h = CreateFileW(p.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    const bool ok = GetFileInformationByHandle(h, &info);
    CloseHandle(h);
    return ok;
  }
  static bool Same(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b) {
    return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
           a.nFileIndexLow == b.nFileIndexLow;
  }
};

}  // namespace

FileSystem& SystemFileSystem() {
  static WinFileSystem fs;
  return fs;
}

unsigned HoldStandardDescriptors() { return 0; }

}  // namespace fsys
