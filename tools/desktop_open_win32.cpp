// The shell's "open" verb, as the window's check box uses it, with the
// path in its own letters.
#include <windows.h>
#include <shellapi.h>

#include <string>

#include "fsys/win32/wide_names.h"
#include "tools/desktop_open.h"

namespace tools {

bool OpenWithDesktop(const std::string& path, std::string& reason) {
  const auto code = reinterpret_cast<INT_PTR>(
      ShellExecuteW(nullptr, L"open", fsys::win32::WideText(path).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  if (code > 32) return true;
  switch (code) {
    case 0:
    case SE_ERR_OOM: reason = "not enough memory"; break;
    case SE_ERR_FNF: reason = "file not found"; break;
    case SE_ERR_PNF: reason = "path not found"; break;
    case SE_ERR_ACCESSDENIED: reason = "access denied"; break;
    case SE_ERR_NOASSOC:
    case SE_ERR_ASSOCINCOMPLETE: reason = "no program is associated with it"; break;
    default: reason = "the shell gave error " + std::to_string(code);
  }
  return false;
}

}  // namespace tools
