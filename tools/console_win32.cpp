// Console text on Windows: standard output and error, where they are a
// console, go into one pipe (so their order stays as written), and a
// thread hands what arrives to WriteConsoleW, converted from the ANSI code
// page. The C library keeps writing bytes, in text mode as before.
#include "tools/console_win32.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace tools {

size_t CodePageText::Complete() const {
  const auto* s = reinterpret_cast<const unsigned char*>(held_.data());
  const size_t n = held_.size();
  size_t i = 0;
  while (i < n) {
    size_t len = 1;
    if (codePage_ == CP_UTF8) {
      len = s[i] >= 0xF0 ? 4 : s[i] >= 0xE0 ? 3 : s[i] >= 0xC0 ? 2 : 1;
    } else if (IsDBCSLeadByteEx(codePage_, s[i])) {
      len = 2;
    }
    if (i + len > n) break;
    i += len;
  }
  return i;
}

std::wstring CodePageText::Take(const char* data, size_t size) {
  held_.append(data, size);
  const size_t n = Complete();
  std::wstring out;
  if (n > 0) {
    const int w = MultiByteToWideChar(codePage_, 0, held_.data(), static_cast<int>(n), nullptr, 0);
    out.resize(w > 0 ? w : 0);
    if (w > 0) MultiByteToWideChar(codePage_, 0, held_.data(), static_cast<int>(n), out.data(), w);
  }
  held_.erase(0, n);
  return out;
}

std::wstring CodePageText::Rest() {
  std::wstring out;
  if (!held_.empty()) {
    const int w = MultiByteToWideChar(codePage_, 0, held_.data(), static_cast<int>(held_.size()), nullptr, 0);
    out.resize(w > 0 ? w : 0);
    if (w > 0) MultiByteToWideChar(codePage_, 0, held_.data(), static_cast<int>(held_.size()), out.data(), w);
  }
  held_.clear();
  return out;
}

namespace {

struct Relay {
  HANDLE pipe = nullptr;     // read end
  HANDLE console = nullptr;  // where the text goes
  HANDLE thread = nullptr;
};
Relay relay;

bool IsConsole(HANDLE h) {
  DWORD mode;
  return h != nullptr && h != INVALID_HANDLE_VALUE && GetConsoleMode(h, &mode);
}

void Write(const std::wstring& text) {
  for (size_t done = 0; done < text.size();) {
    DWORD n = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(text.size() - done, 8192));
    if (!WriteConsoleW(relay.console, text.data() + done, chunk, &n, nullptr) || n == 0) return;
    done += n;
  }
}

DWORD WINAPI Pass(void*) {
  CodePageText text(GetACP());
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(relay.pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) Write(text.Take(buffer, got));
  Write(text.Rest());
  return 0;
}

// At exit: everything written reaches the console before the tool ends.
void Finish() {
  std::fflush(stdout);
  std::fflush(stderr);
  _close(1);  // the pipe's write ends; the thread then reads to the end
  _close(2);
  // The handles are not inherited, so nothing else holds the pipe open;
  // the bound only guards against a console that stops taking text.
  WaitForSingleObject(relay.thread, 10000);
}

}  // namespace

void UseConsoleText() {
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE), err = GetStdHandle(STD_ERROR_HANDLE);
  const bool outConsole = IsConsole(out), errConsole = IsConsole(err);
  if (!outConsole && !errConsole) return;
  HANDLE read = nullptr, write = nullptr;
  if (!CreatePipe(&read, &write, nullptr, 0)) return;
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(write), _O_TEXT | _O_WRONLY);
  if (fd < 0) {
    CloseHandle(read);
    CloseHandle(write);
    return;
  }
  // A handle of our own: the C library closes fd 1's and 2's below.
  relay.console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
  if (relay.console == INVALID_HANDLE_VALUE) {
    _close(fd);
    CloseHandle(read);
    return;
  }
  relay.pipe = read;
  relay.thread = CreateThread(nullptr, 0, Pass, nullptr, 0, nullptr);
  if (!relay.thread) {
    _close(fd);
    CloseHandle(read);
    return;
  }
  if (outConsole) _dup2(fd, 1);
  if (errConsole) _dup2(fd, 2);
  _close(fd);
  // A program the tool opens (--open) must not hold the pipe open.
  if (outConsole) SetHandleInformation(reinterpret_cast<HANDLE>(_get_osfhandle(1)), HANDLE_FLAG_INHERIT, 0);
  if (errConsole) SetHandleInformation(reinterpret_cast<HANDLE>(_get_osfhandle(2)), HANDLE_FLAG_INHERIT, 0);
  std::atexit(Finish);
}

}  // namespace tools
