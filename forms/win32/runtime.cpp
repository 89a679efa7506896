// Win32 backend: the runtime.
// Implements: InitCommonControls, MessageBoxW with MB_OK or MB_YESNOCANCEL
// and no icon, the throttled PeekMessageW pump (idle after a stop
// request), the GetMessageW loop (a typed letter reaches a field as
// UTF-16), the program folder from the module's file name for the first
// picker, ShellExecuteW, COM for the folder picker, and
// forms::CreatePlatformRuntime.
// Leaves out: DPI awareness (Windows scales the window) and threads beyond
// the pump's ticker, which touches no window.
#include "forms/win32/backend.h"

#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>

#include <string>

#include "forms/platform.h"
#include "forms/win32/shell.h"
#include "fsys/win32/wide_names.h"

namespace forms::win32 {

std::wstring Wide(const std::string& text) { return fsys::win32::WideText(text); }

Win32Runtime::Win32Runtime(Hooks hooks) : hooks_(std::move(hooks)), instance_(GetModuleHandleA(nullptr)) {
  // A hook that watches every pump gets every pump.
  if (!hooks_.pump) pumpDue_ = &throttle_.Flag();
  if (HDC dc = GetDC(nullptr)) {
    dpiX_ = GetDeviceCaps(dc, LOGPIXELSX);
    dpiY_ = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
  }
}

Win32Runtime::~Win32Runtime() {
  if (com_) CoUninitialize();
}

std::unique_ptr<Form> Win32Runtime::CreateForm(const FormArgs& args) {
  auto form = std::make_unique<Win32Form>(args, *this);
  form_ = form.get();
  return form;
}

void Win32Runtime::InitCommonControls() { ::InitCommonControls(); }

Answer Win32Runtime::ShowMessage(const std::string& text, MsgStyle style, const std::string& title) {
  // Once the session is ending no box waits for the user: a question is
  // answered Cancel.
  if (StopRequested()) return style == MsgStyle::Ok ? Answer::Ok : Answer::Cancel;
  HWND owner = form_ ? form_->hwnd() : nullptr;
  if (owner && !IsWindowVisible(owner)) owner = nullptr;
  if (style == MsgStyle::Ok) {
    // OK is its only answer, whether the box is closed by its button, by
    // Escape or by its close box.
    ::MessageBoxW(owner, Wide(text).c_str(), Wide(title).c_str(), MB_OK);
    return Answer::Ok;
  }
  switch (::MessageBoxW(owner, Wide(text).c_str(), Wide(title).c_str(), MB_YESNOCANCEL)) {
    case IDYES: return Answer::Yes;
    case IDNO: return Answer::No;
    case IDOK: return Answer::Ok;
    default: return Answer::Cancel;
  }
}

void HandlePending(HWND form) {
  MSG m;
  while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
    if (m.message == WM_QUIT) {
      // Leave it for the message loop.
      PostQuitMessage(static_cast<int>(m.wParam));
      return;
    }
    if (form && IsWindow(form) && IsDialogMessageW(form, &m)) continue;
    TranslateMessage(&m);
    DispatchMessageW(&m);
  }
}

void Win32Runtime::Pump() {
  if (hooks_.pump) hooks_.pump();
  // After a stop request nothing more is dispatched, so that the end of the
  // session waits until the run has cut the master back.
  if (!throttle_.Due() || StopRequested()) return;
  HandlePending(form_ ? form_->hwnd() : nullptr);
  throttle_.Dispatched();
}

// The program's folder.
std::string Win32Runtime::FirstPickerFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);
  }
  const size_t cut = path.find_last_of(L'\\');
  return cut == std::wstring::npos ? std::string() : fsys::win32::CoreText(path.substr(0, cut + 1));
}

void Win32Runtime::ShellOpen(const std::string& target) {
  if (hooks_.open) {
    hooks_.open(target);
    return;
  }
  ShellExecuteW(GetDesktopWindow(), L"open", Wide(target).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

std::optional<std::string> Win32Runtime::PickFolder(const std::string& title, const std::string& startFolder) {
  // The shell's picker wants COM in this (apartment) thread.
  if (!comTried_) {
    comTried_ = true;
    com_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  }
  return ShowFolderPicker(title, startFolder, SystemShellApi());
}

void Win32Runtime::SessionEndReason(const std::string& reason) {
  if (hooks_.sessionEndReason) hooks_.sessionEndReason(reason);
  HWND window = form_ ? form_->hwnd() : nullptr;
  if (!window) return;
  if (reason.empty())
    ShutdownBlockReasonDestroy(window);
  else
    ShutdownBlockReasonCreate(window, Wide(reason).c_str());
}

int Win32Runtime::EventLoop(Form& form) {
  auto* f = dynamic_cast<Win32Form*>(&form);
  if (!f || !f->hwnd()) return 0;
  running_ = true;
  int code = 0;
  MSG m;
  for (;;) {
    const BOOL r = GetMessageW(&m, nullptr, 0, 0);
    if (r == 0) {
      code = static_cast<int>(m.wParam);
      break;
    }
    if (r == -1) break;
    HWND hwnd = f->hwnd();
    if (hwnd && IsDialogMessageW(hwnd, &m)) continue;
    TranslateMessage(&m);
    DispatchMessageW(&m);
  }
  running_ = false;
  return code;
}

void Win32Runtime::FormDestroyed() {
  if (running_) PostQuitMessage(0);
}

void Win32Runtime::FormDeleted(Win32Form* form) {
  if (form_ == form) form_ = nullptr;
}

std::unique_ptr<Runtime> CreateRuntime(Hooks hooks) { return std::make_unique<Win32Runtime>(std::move(hooks)); }

HWND FormWindow(const Form& form) { return static_cast<HWND>(form.NativeHandle()); }

HWND ControlWindow(const Form& form, const std::string& name) {
  auto* f = dynamic_cast<const Win32Form*>(&form);
  NativeControl* c = f ? f->Find(name) : nullptr;
  return c ? c->hwnd() : nullptr;
}

std::string ControlName(const Form& form, HWND hwnd) {
  auto* f = dynamic_cast<const Win32Form*>(&form);
  NativeControl* c = f ? f->Find(hwnd) : nullptr;
  return c ? c->name() : std::string();
}

}  // namespace forms::win32

namespace forms {

std::unique_ptr<Runtime> CreatePlatformRuntime(int&, char**) { return win32::CreateRuntime(); }

}  // namespace forms
