// Drives the Win32 window for the window suite: real controls found by
// name, keys posted through the message loop so that IsDialogMessageW sees
// them, texts read in UTF-16, and message boxes answered by a thread timer.
#include "forms/win32/win32.h"

#include <gtest/gtest.h>
#include <commctrl.h>
#include <objbase.h>
#include <oleacc.h>
#include <shlobj.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "driver.h"
#include "fsys/win32/wide_names.h"
#include "pixels_win32.h"

namespace qmtest {

std::vector<uint32_t> ClientPixels(HWND h) {
  RECT rc{};
  GetClientRect(h, &rc);
  BITMAPINFO bmi{};
  bmi.bmiHeader = {sizeof(BITMAPINFOHEADER), rc.right, -rc.bottom, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HDC screen = GetDC(h);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP dib = CreateDIBSection(mem, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(mem, dib);
  BitBlt(mem, 0, 0, rc.right, rc.bottom, screen, 0, 0, SRCCOPY);
  GdiFlush();
  std::vector<uint32_t> px(static_cast<const uint32_t*>(bits), static_cast<const uint32_t*>(bits) + rc.right * rc.bottom);
  for (uint32_t& p : px) p &= 0xFFFFFFu;
  SelectObject(mem, old);
  DeleteObject(dib);
  DeleteDC(mem);
  ReleaseDC(h, screen);
  return px;
}

namespace {

class Win32Driver;
// Tick comes from a thread timer with no window or context argument, so it reaches the driver
// through this pointer. The constructor sets it and the destructor clears it, which allows one
// driver at a time.
Win32Driver* g_driver = nullptr;

class Win32Driver final : public WindowDriver {
 public:
  // The hooks record shell opens instead of running them and forward each pump to the test's hook.
  // A timer with no window posts WM_TIMER to this thread every 10 ms, and any message loop on the
  // thread dispatches it to Tick, including the modal loops of message boxes and pickers.
  explicit Win32Driver(fsys::FileSystem& files) {
    g_driver = this;
    forms::win32::Hooks hooks;
    hooks.open = [this](const std::string& target) { opened_.push_back(target); };
    hooks.pump = [this] {
      if (onPump_) onPump_();
    };
    rt_ = forms::win32::CreateRuntime(std::move(hooks));
    frm_ = std::make_unique<app::FrmMain>(*rt_, fsys::SystemLister(), files);
    frm_->Initialize();
    frm_->Load();
    frm_->Show();
    timer_ = SetTimer(nullptr, 0, 10, &Win32Driver::Tick);
    Settle();
  }

  // The timer dies first, then the form, then the runtime it was built on. The queue is drained so
  // that leftover posted keys, clicks or timer messages never reach the next test's driver.
  ~Win32Driver() override {
    KillTimer(nullptr, timer_);
    frm_.reset();
    rt_.reset();
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
    g_driver = nullptr;
  }

  app::FrmMain& Frm() override { return *frm_; }

  std::string Title() override { return WindowText(Form()); }

  // Reads LOGPIXELSY of the screen DC, not of the window.
  double Dpi() override {
    HDC dc = GetDC(nullptr);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
    return dpi;
  }

  PxRect ClientRect() override {
    RECT r{};
    GetClientRect(Form(), &r);
    return {0, 0, r.right - r.left, r.bottom - r.top};
  }

  // GetWindowRect gives screen coordinates. Mapping the rectangle's two corners as points turns
  // them into coordinates in the form's client area.
  PxRect ControlRect(const std::string& name) override {
    RECT r{};
    GetWindowRect(Control(name), &r);
    MapWindowPoints(HWND_DESKTOP, Form(), reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
  }

  std::string Text(const std::string& name) override { return WindowText(Control(name)); }
  bool Enabled(const std::string& name) override { return IsWindowEnabled(Control(name)) != FALSE; }
  // An indeterminate check box reads as unchecked.
  bool Checked(const std::string& name) override {
    return SendMessageA(Control(name), BM_GETCHECK, 0, 0) == BST_CHECKED;
  }

  std::string Focused() override { return forms::win32::ControlName(frm_->form(), GetFocus()); }

  void Focus(const std::string& name) override {
    SetFocus(Control(name));
    Settle();
  }

  // The lParam carries a repeat count of 1 in bits 0–15, the scan code in bits 16–23 and, for
  // Delete, the extended-key flag in bit 24. Key-up also sets bits 30 and 31 (previous state down,
  // key released). A scan code s gives 1|s<<16 for the press and that value plus 0xC0000000 for
  // the release.
  void Press(Key key) override {
    UINT vk = 0;
    switch (key) {
      case Key::Tab: vk = VK_TAB; break;
      case Key::Enter: vk = VK_RETURN; break;
      case Key::Escape: vk = VK_ESCAPE; break;
      case Key::Delete: vk = VK_DELETE; break;
      case Key::Backspace: vk = VK_BACK; break;
      case Key::Space: vk = VK_SPACE; break;
    }
    HWND target = GetFocus() ? GetFocus() : Form();
    const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC)) << 16;
    const LPARAM extended = key == Key::Delete ? (1 << 24) : 0;
    // TranslateMessage makes the WM_CHAR of keys that have one (Backspace).
    PostMessageA(target, WM_KEYDOWN, vk, 1 | scan | extended);
    PostMessageA(target, WM_KEYUP, vk, 1 | scan | extended | (3u << 30));
    Settle();
  }

  // Each byte of chars becomes one WM_CHAR to the focused window, with no key-down, so it is plain
  // text input rather than navigation.
  void Type(const std::string& chars) override {
    for (char c : chars) PostMessageA(GetFocus(), WM_CHAR, static_cast<unsigned char>(c), 1);
    Settle();
  }

  // EM_SETSEL 0, -1 selects all the text at once, so the posted characters replace it once the
  // loop handles them. The focus is left where it is.
  void QueueTyping(const std::string& field, const std::string& chars) override {
    HWND h = Control(field);
    SendMessageA(h, EM_SETSEL, 0, -1);
    for (char c : chars) PostMessageA(h, WM_CHAR, static_cast<unsigned char>(c), 1);
  }

  void SelectAll(const std::string& field) override {
    HWND h = Control(field);
    SetFocus(h);
    SendMessageA(h, EM_SETSEL, 0, -1);
    Settle();
  }

  // BM_CLICK makes a button act as if pressed and released, notifying its parent. Other controls
  // get a posted left press and release at the centre of their client area.
  void Click(const std::string& name) override {
    HWND h = Control(name);
    if (!IsWindowEnabled(h)) return;  // a click on a disabled control reaches nothing
    char cls[32] = {};
    GetClassNameA(h, cls, sizeof cls);
    if (lstrcmpiA(cls, "Button") == 0) {
      SendMessageA(h, BM_CLICK, 0, 0);
    } else {
      RECT r;
      GetClientRect(h, &r);
      const LPARAM at = MAKELPARAM(r.right / 2, r.bottom / 2);
      PostMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON, at);
      PostMessageA(h, WM_LBUTTONUP, 0, at);
    }
    Settle();
  }

  // Unlike Click, there is no check for a disabled control and no settling. The messages wait for
  // the next turn of the loop, in the order press, release, double-click, release.
  void QueueClick(const std::string& name, bool doubleClick) override {
    HWND h = Control(name);
    RECT r;
    GetClientRect(h, &r);
    const LPARAM at = MAKELPARAM(r.right / 2, r.bottom / 2);
    PostMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageA(h, WM_LBUTTONUP, 0, at);
    if (!doubleClick) return;
    PostMessageA(h, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    PostMessageA(h, WM_LBUTTONUP, 0, at);
  }

  // Copied from the screen after the control has painted anew.
  std::vector<uint32_t> Pixels(const std::string& name) override {
    HWND h = Control(name);
    // RDW_UPDATENOW paints the control before returning, so the copy holds the new paint.
    RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return ClientPixels(h);
  }

  // The MSAA role of the control's client object, or of the window's own
  // object for the form, as a screen reader meets each.
  std::string AccessibleRole(const std::string& name) override {
    // Stays -1 when there is no accessible object or the role is not a VT_I4, and -1 maps to
    // "other".
    long role = -1;
    WithAccessible(name, [&](IAccessible* acc, VARIANT self) {
      VARIANT r;
      VariantInit(&r);
      if (acc->get_accRole(self, &r) == S_OK && r.vt == VT_I4) role = r.lVal;
    });
    switch (role) {
      case ROLE_SYSTEM_WINDOW: return "window";
      case ROLE_SYSTEM_GRAPHIC: return "graphic";
      case ROLE_SYSTEM_LINK: return "link";
      case ROLE_SYSTEM_STATUSBAR: return "status bar";
      case ROLE_SYSTEM_TEXT: return "text";
      case ROLE_SYSTEM_PUSHBUTTON: return "button";
      case ROLE_SYSTEM_CHECKBUTTON: return "check box";
      case ROLE_SYSTEM_STATICTEXT: return "label";
      case ROLE_SYSTEM_CLIENT: return "filler";
      default: return "other";
    }
  }
  void DoAccessibleAction(const std::string& name) override {
    WithAccessible(name, [&](IAccessible* acc, VARIANT self) {
      EXPECT_EQ(acc->accDoDefaultAction(self), S_OK) << name;
    });
    Settle();
  }

  // The control's MSAA object, as a screen reader asks for it.
  std::string AccessibleName(const std::string& name) override {
    // COM is uninitialized only when this call's initialization succeeded, which keeps the counts
    // balanced. This always asks for the client object, frmMain included. The name is converted in
    // two passes: the first returns the byte count with its NUL ("OK" gives 3), the second fills
    // the buffer, and the NUL is then dropped.
    const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    std::string text;
    IAccessible* acc = nullptr;
    if (SUCCEEDED(AccessibleObjectFromWindow(Control(name), OBJID_CLIENT, IID_IAccessible,
                                             reinterpret_cast<void**>(&acc)))) {
      VARIANT self;
      VariantInit(&self);
      self.vt = VT_I4;
      self.lVal = CHILDID_SELF;
      BSTR b = nullptr;
      if (acc->get_accName(self, &b) == S_OK && b) {
        const int n = WideCharToMultiByte(CP_ACP, 0, b, -1, nullptr, 0, nullptr, nullptr);
        text.resize(n > 0 ? static_cast<size_t>(n) : 1);
        WideCharToMultiByte(CP_ACP, 0, b, -1, text.data(), n, nullptr, nullptr);
        text.resize(text.size() - 1);
        SysFreeString(b);
      }
      acc->Release();
    } else {
      ADD_FAILURE() << name << " has no accessible object";
    }
    if (com) CoUninitialize();
    return text;
  }

  // WM_DROPFILES with the block the shell hands over: a DROPFILES header
  // and the paths, each ended by a NUL, then one NUL more.
  void DropFiles(const std::string& name, const std::vector<std::string>& paths) override {
    // The header, each path with its NUL, and one final NUL. For the paths "C:\a" and "C:\bb" that
    // is sizeof(DROPFILES) + 5 + 6 + 1. GHND memory starts zeroed, so the drop point is (0, 0) and
    // the last NUL is already there. fWide FALSE marks the paths as ANSI.
    size_t size = sizeof(DROPFILES) + 1;
    for (const std::string& p : paths) size += p.size() + 1;
    HGLOBAL block = GlobalAlloc(GHND, size);
    auto* df = static_cast<DROPFILES*>(GlobalLock(block));
    df->pFiles = sizeof(DROPFILES);
    df->fWide = FALSE;
    char* at = reinterpret_cast<char*>(df) + sizeof(DROPFILES);
    for (const std::string& p : paths) {
      memcpy(at, p.c_str(), p.size() + 1);
      at += p.size() + 1;
    }
    GlobalUnlock(block);
    // The window that takes it frees it; one that takes no files leaves it.
    HWND h = Control(name);
    if (GetWindowLongA(h, GWL_EXSTYLE) & WS_EX_ACCEPTFILES)
      SendMessageA(h, WM_DROPFILES, reinterpret_cast<WPARAM>(block), 0);
    else
      GlobalFree(block);
    Settle();
  }

  void AnswerNextMessageBox(forms::Answer answer) override { answers_.push_back(answer); }
  void AnswerPickers(forms::Answer answer) override { pickerAnswer_ = answer; }
  int PickersSeen() override { return static_cast<int>(pickers_.size()); }
  std::vector<std::string> MessagesSeen() override { return seen_; }
  std::vector<std::string> Opened() override { return opened_; }
  void OnPump(std::function<void()> hook) override { onPump_ = std::move(hook); }

  // Delegates to the runtime's HandlePending on the form window.
  void Settle() override { forms::win32::HandlePending(Form()); }

  void Close() override {
    // SC_CLOSE is what the system menu sends, so the form's own close handling runs.
    if (HWND h = Form()) PostMessageA(h, WM_SYSCOMMAND, SC_CLOSE, 0);
    Settle();
  }

 private:
  // The form is asked for its window object (OBJID_WINDOW), a control for its client object. f
  // receives the object with CHILDID_SELF. COM setup and teardown balance as in AccessibleName.
  template <class F>
  void WithAccessible(const std::string& name, F f) {
    const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    const bool form = name == "frmMain";
    IAccessible* acc = nullptr;
    if (SUCCEEDED(AccessibleObjectFromWindow(form ? Form() : Control(name),
                                             static_cast<DWORD>(form ? OBJID_WINDOW : OBJID_CLIENT), IID_IAccessible,
                                             reinterpret_cast<void**>(&acc)))) {
      VARIANT self;
      VariantInit(&self);
      self.vt = VT_I4;
      self.lVal = CHILDID_SELF;
      f(acc, self);
      acc->Release();
    } else {
      ADD_FAILURE() << name << " has no accessible object";
    }
    if (com) CoUninitialize();
  }
  HWND Form() const { return forms::win32::FormWindow(frm_->form()); }
  // An unknown name records a failure and yields nullptr, and the test goes on.
  HWND Control(const std::string& name) const {
    HWND h = forms::win32::ControlWindow(frm_->form(), name);
    EXPECT_NE(h, nullptr) << "no control " << name;
    return h;
  }
  // In the core's form, so that a name the code page lacks stays exact.
  static std::string WindowText(HWND h) {
    // Text past 4095 UTF-16 units is cut off by the fixed buffer.
    wchar_t buf[4096] = {};
    GetWindowTextW(h, buf, 4096);
    return fsys::win32::CoreText(buf);
  }

  // Finds the message box of this thread, reads its text and presses the
  // button of the next answer, or the one Escape would. Other dialogs (the
  // folder picker) are left alone.
  static BOOL CALLBACK FindBox(HWND hwnd, LPARAM out) {
    // A match is a visible dialog-class window with a child of id 0xFFFF, the item AnswerBox reads
    // the text from, and no tree view, which sets folder pickers apart. FALSE stops the
    // enumeration at the first match.
    char cls[16] = {};
    GetClassNameA(hwnd, cls, sizeof cls);
    if (lstrcmpA(cls, "#32770") == 0 && IsWindowVisible(hwnd) && GetDlgItem(hwnd, 0xFFFF) &&
        !FindWindowExA(hwnd, nullptr, "SysTreeView32", nullptr)) {
      *reinterpret_cast<HWND*>(out) = hwnd;
      return FALSE;
    }
    return TRUE;
  }

  // An answer outside the enum falls back to Cancel.
  static int ButtonId(forms::Answer a) {
    switch (a) {
      case forms::Answer::Ok: return IDOK;
      case forms::Answer::Cancel: return IDCANCEL;
      case forms::Answer::Yes: return IDYES;
      case forms::Answer::No: return IDNO;
    }
    return IDCANCEL;
  }

  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    // Ticks that arrive before the driver exists, or after it is gone, do nothing.
    if (!g_driver) return;
    g_driver->AnswerBox();
    g_driver->AnswerPicker();
  }

  static BOOL CALLBACK FindPickers(HWND hwnd, LPARAM out) {
    char cls[16] = {};
    GetClassNameA(hwnd, cls, sizeof cls);
    // Collects every visible picker of the thread. TRUE keeps the enumeration going.
    if (lstrcmpA(cls, "#32770") == 0 && IsWindowVisible(hwnd) && FindWindowExA(hwnd, nullptr, "SysTreeView32", nullptr))
      reinterpret_cast<std::vector<HWND>*>(out)->push_back(hwnd);
    return TRUE;
  }

  // Notes a picker when it first shows and answers it at a later tick, so
  // that the input queued before it opened has reached the window.
  void AnswerPicker() {
    // Handles at most one known picker per tick, and a new picker is recorded on the tick it is
    // first seen.
    std::vector<HWND> up;
    EnumThreadWindows(GetCurrentThreadId(), FindPickers, reinterpret_cast<LPARAM>(&up));
    for (HWND picker : up) {
      if (std::find(pickers_.begin(), pickers_.end(), picker) == pickers_.end()) {
        pickers_.push_back(picker);
        continue;
      }
      const int id = pickerAnswer_ == forms::Answer::Ok ? IDOK : IDCANCEL;
      // Ok confirms the folder the picker opened at: on a busy machine the
      // selection may still be on the tree's root, so it waits (2 s at
      // most) until the selection has moved there.
      HWND tree = FindWindowExA(picker, nullptr, "SysTreeView32", nullptr);
      const auto caret = SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0);
      const auto root = SendMessageA(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0);
      // Each wait lasts one 10 ms tick, so 200 waits make the 2 s limit. When the limit runs out,
      // Ok is posted anyway.
      if (id == IDOK && (caret == 0 || caret == root) && ++pickerWaits_ < 200) return;
      pickerWaits_ = 0;
      // Posts the WM_COMMAND that the button would send when clicked, with the button's handle as
      // lParam.
      PostMessageA(picker, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(picker, id)));
      return;
    }
  }

  // answered_ keeps later ticks from answering the same box while it closes. With no queued
  // answer, Cancel is pressed when the box shows it, otherwise OK, so an OK-only box gets OK. A
  // box without the requested button fails the test and is sent IDCANCEL.
  void AnswerBox() {
    HWND box = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindBox, reinterpret_cast<LPARAM>(&box));
    if (!box || box == answered_) return;
    answered_ = box;
    wchar_t wide[4096] = {};
    GetDlgItemTextW(box, 0xFFFF, wide, 4096);
    const std::string text = fsys::win32::CoreText(wide);
    seen_.push_back(text);
    int id;
    if (!answers_.empty()) {
      id = ButtonId(answers_.front());
      answers_.pop_front();
    } else {
      HWND cancel = GetDlgItem(box, IDCANCEL);
      id = cancel && IsWindowVisible(cancel) ? IDCANCEL : IDOK;
    }
    HWND button = GetDlgItem(box, id);
    if (button && IsWindowVisible(button)) {
      SendMessageA(button, BM_CLICK, 0, 0);
    } else {
      ADD_FAILURE() << "the message box has no button " << id << ": " << text;
      PostMessageA(box, WM_COMMAND, IDCANCEL, 0);
    }
  }

  std::unique_ptr<forms::Runtime> rt_;
  std::unique_ptr<app::FrmMain> frm_;
  UINT_PTR timer_ = 0;
  // Runs at each pump of a merge run, set through OnPump.
  std::function<void()> onPump_;
  std::deque<forms::Answer> answers_;
  std::vector<std::string> seen_;
  std::vector<std::string> opened_;
  HWND answered_ = nullptr;
  forms::Answer pickerAnswer_ = forms::Answer::Cancel;
  std::vector<HWND> pickers_;
  // Ticks spent waiting for a picker's selection. It is shared by all pickers and reset whenever
  // one is answered.
  int pickerWaits_ = 0;
};

}  // namespace

// Links the Win32 backend's driver into the shared window suite.
std::unique_ptr<WindowDriver> MakeWindowDriver(fsys::FileSystem& files) {
  return std::make_unique<Win32Driver>(files);
}

}  // namespace qmtest
