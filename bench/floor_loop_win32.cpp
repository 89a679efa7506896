// The floor on Windows: only the Win32 calls that a merge run makes,
// converting nothing.
//   floor-loop INPUT_FOLDER MASTER_PATH
// Lists the folder with FindFirstFileW / FindNextFileW and keeps the
// "*.txt" files in name order; for each: CreateFileW (through a
// \\?\ path, as the run opens articles), GetFileSizeEx, then CreateFileW
// of the master and SetFilePointerEx to its end; the article's bytes go
// across in pieces of 1 MiB at most, a ReadFile and a WriteFile each (one
// of each for a small article, as the run makes); then both CloseHandle.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::wstring Wide(const char* s) {
  const int n = MultiByteToWideChar(CP_ACP, 0, s, -1, nullptr, 0);
  std::wstring w(n > 0 ? n - 1 : 0, L'\0');
  if (n > 1) MultiByteToWideChar(CP_ACP, 0, s, -1, w.data(), n);
  return w;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: floor-loop INPUT_FOLDER MASTER_PATH\n");
    return 64;
  }
  std::wstring folder = Wide(argv[1]);
  const std::wstring master = Wide(argv[2]);
  if (folder.empty() || folder.back() != L'\\') folder += L'\\';
  wchar_t full[32768];
  const DWORD len = GetFullPathNameW(folder.c_str(), 32768, full, nullptr);
  if (len == 0 || len >= 32768) return 1;
  const std::wstring articles = L"\\\\?\\" + std::wstring(full, len);
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW fd;
  HANDLE find = FindFirstFileW((folder + L"*.*").c_str(), &fd);
  if (find == INVALID_HANDLE_VALUE) return 1;
  do {
    const std::wstring n = fd.cFileName;
    if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && n.size() > 4 &&
        _wcsicmp(n.c_str() + n.size() - 4, L".txt") == 0)
      names.push_back(n);
  } while (FindNextFileW(find, &fd));
  FindClose(find);
  std::sort(names.begin(), names.end());

  constexpr DWORD kPiece = 1 << 20;  // the run's piece
  std::vector<char> buf(kPiece);
  for (const std::wstring& n : names) {
    HANDLE h = CreateFileW((articles + n).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    LARGE_INTEGER size;
    if (h == INVALID_HANDLE_VALUE || !GetFileSizeEx(h, &size)) return 1;
    if (size.QuadPart == 0) {
      CloseHandle(h);
      continue;
    }
    HANDLE m = CreateFileW(master.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    LARGE_INTEGER end{};
    if (m == INVALID_HANDLE_VALUE || !SetFilePointerEx(m, end, nullptr, FILE_END)) return 1;
    for (long long left = size.QuadPart; left > 0;) {
      const DWORD want = static_cast<DWORD>(left < kPiece ? left : kPiece);
      DWORD got = 0, put = 0;
      if (!ReadFile(h, buf.data(), want, &got, nullptr) || got != want) return 1;
      if (!WriteFile(m, buf.data(), want, &put, nullptr) || put != want) return 1;
      left -= want;
    }
    CloseHandle(h);
    CloseHandle(m);
  }
  return 0;
}
