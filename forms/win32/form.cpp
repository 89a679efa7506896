// Win32 backend: the form window.
// Implements: the top-level window with its sizable frame, control places
// in twips at the screen's DPI (labels never paint where they reach into
// another control), the fonts (smaller where a caption would be cut), the
// routing of WM_COMMAND, WM_CTLCOLORSTATIC and WM_SETCURSOR to the
// controls, Enter on a focused push button, the focus and tab order (each
// field's label just before it), the window icons, the cancel of open
// pickers, a close that waits for the running handler, and the end of the
// session, which stops a run under way.
// Leaves out: a dialog template and a default button (Enter clicks only the
// push button that has the focus; Escape reaches no handler).
#include "forms/win32/backend.h"
#include "forms/stop.h"
#include "forms/win32/shell.h"

#include <oleacc.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>

namespace forms::win32 {
namespace {

constexpr char kFormClass[] = "QuillmossForm";
constexpr DWORD kFormStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD kFormExStyle = WS_EX_CONTROLPARENT;
// Posted when a handler returns after the window was closed under it.
constexpr UINT kDestroyIfClosed = WM_APP + 1;
// Posted when the end of the session that stopped a run was called off.
constexpr UINT kStopCalledOff = WM_APP + 2;

// Answers Cancel (or OK) to every message box of this thread, as Escape
// would.
BOOL CALLBACK CancelMessageBox(HWND hwnd, LPARAM) {
  char cls[16] = {};
  GetClassNameA(hwnd, cls, sizeof cls);
  // A message box is a dialog with the static of its text (0xFFFF).
  if (lstrcmpA(cls, "#32770") == 0 && GetDlgItem(hwnd, 0xFFFF)) {
    const int id = GetDlgItem(hwnd, IDCANCEL) ? IDCANCEL : IDOK;
    PostMessageA(hwnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(hwnd, id)));
  }
  return TRUE;
}

void RegisterFormClass(HINSTANCE inst, WNDPROC proc) {
  WNDCLASSA wc{};
  if (GetClassInfoA(inst, kFormClass, &wc)) return;
  wc.lpfnWndProc = proc;
  wc.hInstance = inst;
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kFormClass;
  RegisterClassA(&wc);
}

}  // namespace

Win32Form::Win32Form(const FormArgs& args, Win32Runtime& rt)
    : rt_(rt), guard_(rt), onStopCalledOff_(args.onStopCalledOff) {
  RegisterFormClass(rt_.instance(), Proc);
  RECT r{0, 0, PxX(args.clientWidth), PxY(args.clientHeight)};
  AdjustWindowRectEx(&r, kFormStyle, FALSE, kFormExStyle);
  CreateWindowExA(kFormExStyle, kFormClass, args.caption.c_str(), kFormStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                  r.right - r.left, r.bottom - r.top, nullptr, nullptr, rt_.instance(), this);
  // The window's own object is a window, as on Windows; Wine's says nothing.
  if (hwnd_) SetAccessible(hwnd_, {"", ROLE_SYSTEM_WINDOW, false, OBJID_WINDOW});
}

Win32Form::~Win32Form() {
  if (hwnd_) DestroyWindow(hwnd_);
  controls_.clear();
  for (auto& [key, font] : fonts_) DeleteObject(font);
  rt_.FormDeleted(this);
}

int Win32Form::PxX(int twips) const { return static_cast<int>(std::lround(twips * rt_.dpiX() / 1440.0)); }
int Win32Form::PxY(int twips) const { return static_cast<int>(std::lround(twips * rt_.dpiY() / 1440.0)); }

HFONT Win32Form::FontFor(const Font& font) {
  if (font.face.empty()) return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  // Sizes that round to the same height share a font.
  const int height = -static_cast<int>(std::lround(font.points * rt_.dpiY() / 72.0));
  char key[128];
  std::snprintf(key, sizeof key, "%s|%d|%d|%d", font.face.c_str(), height, font.bold, font.underline);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  HFONT f = CreateFontA(height, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, FALSE, font.underline ? TRUE : FALSE, FALSE,
                        DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                        DEFAULT_PITCH | FF_DONTCARE, font.face.c_str());
  fonts_[key] = f;
  return f;
}

HWND Win32Form::CreateChild(NativeControl& control, const char* windowClass, const std::string& text, DWORD style,
                            DWORD exStyle, const Rect& rect, const Font& font, bool unicode) {
  const int id = nextId_++;
  const auto menu = reinterpret_cast<HMENU>(static_cast<INT_PTR>(id));
  HWND h = unicode ? CreateWindowExW(exStyle, Wide(windowClass).c_str(), Wide(text).c_str(),
                                     WS_CHILD | WS_VISIBLE | style, PxX(rect.left), PxY(rect.top), PxX(rect.width),
                                     PxY(rect.height), hwnd_, menu, rt_.instance(), nullptr)
                   : CreateWindowExA(exStyle, windowClass, text.c_str(), WS_CHILD | WS_VISIBLE | style,
                                     PxX(rect.left), PxY(rect.top), PxX(rect.width), PxY(rect.height), hwnd_, menu,
                                     rt_.instance(), nullptr);
  SendMessageA(h, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(font)), FALSE);
  control.set_hwnd(h);
  // Registered only now, so that nothing raised while the window is being
  // created reaches a handler.
  byHwnd_[h] = &control;
  return h;
}

void Win32Form::FitCaption(NativeControl& control, const Font& font, const std::function<int()>& needs) {
  if (font.face.empty()) return;  // the window's default font stays
  RECT rc{};
  GetClientRect(control.hwnd(), &rc);
  Font f = font;
  auto use = [&](double points) {
    f.points = points;
    SendMessageA(control.hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(f)), FALSE);
  };
  use(FitPoints(font.points, [&](double points) {
    use(points);
    return needs() <= rc.right;
  }));
}

NativeControl* Win32Form::Find(const std::string& name) const {
  for (const auto& c : controls_)
    if (c->name() == name) return c.get();
  return nullptr;
}

NativeControl* Win32Form::Find(HWND hwnd) const {
  auto it = byHwnd_.find(hwnd);
  return it == byHwnd_.end() ? nullptr : it->second;
}

std::vector<NativeControl*> Win32Form::TabOrder() const {
  std::vector<NativeControl*> order;
  for (const auto& c : controls_) order.push_back(c.get());
  std::stable_sort(order.begin(), order.end(),
                   [](const NativeControl* a, const NativeControl* b) { return a->tabIndex() < b->tabIndex(); });
  return order;
}

// The tab order, with each label that names a field just before it:
// screen readers take a field's name from the label that precedes it.
// Labels take no focus, so the dialog keyboard walks the same order.
std::vector<NativeControl*> Win32Form::ZOrder() const {
  std::vector<NativeControl*> labels;
  for (const auto& [field, label] : labelOf_)
    if (NativeControl* l = Find(label)) labels.push_back(l);
  std::vector<NativeControl*> order;
  for (NativeControl* c : TabOrder()) {
    if (std::find(labels.begin(), labels.end(), c) != labels.end()) continue;
    auto it = labelOf_.find(c);
    if (it != labelOf_.end())
      if (NativeControl* l = Find(it->second)) order.push_back(l);
    order.push_back(c);
  }
  return order;
}

HWND Win32Form::FirstTabStop() const {
  for (NativeControl* c : TabOrder()) {
    const LONG style = GetWindowLongA(c->hwnd(), GWL_STYLE);
    if ((style & WS_TABSTOP) && (style & WS_VISIBLE) && !(style & WS_DISABLED)) return c->hwnd();
  }
  return nullptr;
}

void Win32Form::RestoreFocus() {
  HWND target = focus_;
  if (!target || !IsChild(hwnd_, target) || !IsWindowEnabled(target)) target = FirstTabStop();
  if (target) SetFocus(target);
}

// A label's window class (STATIC) draws with its parent's clipping
// (CS_PARENTDC), so a label that repaints would cover whatever it reaches
// into: the labels above the fields reach 3 pixels into them. A label
// paints within its own place less the place of every control it reaches
// into.
void Win32Form::ClipLabel(HWND label, HDC dc) const {
  RECT own;
  GetClientRect(label, &own);
  IntersectClipRect(dc, own.left, own.top, own.right, own.bottom);
  RECT lr;
  GetWindowRect(label, &lr);
  for (const auto& other : controls_) {
    RECT orc, overlap;
    if (other->IsLabel() || !GetWindowRect(other->hwnd(), &orc) || !IntersectRect(&overlap, &lr, &orc)) continue;
    MapWindowPoints(HWND_DESKTOP, label, reinterpret_cast<POINT*>(&overlap), 2);
    ExcludeClipRect(dc, overlap.left, overlap.top, overlap.right, overlap.bottom);
  }
}

HWND Win32Form::FocusedControl() const {
  HWND f = GetFocus();
  return f && IsChild(hwnd_, f) ? f : focus_;
}

void Win32Form::GiveFocus(HWND control) {
  if (GetActiveWindow() == hwnd_)
    SetFocus(control);
  else
    focus_ = control;
}

HWND Win32Form::QuietPlace(HWND from) const {
  const std::vector<NativeControl*> order = TabOrder();
  const auto at = std::find_if(order.begin(), order.end(), [from](const NativeControl* c) { return c->hwnd() == from; });
  if (at == order.end()) return nullptr;
  const size_t n = order.size(), i = static_cast<size_t>(at - order.begin());
  for (size_t k = 1; k < n; ++k) {
    const NativeControl* c = order[(i + n - k) % n];
    if (c->IsPicture() && IsWindowEnabled(c->hwnd()) && IsWindowVisible(c->hwnd())) return c->hwnd();
  }
  return nullptr;
}

void Win32Form::Show() {
  // The dialog keyboard handling walks the children in z-order: make it
  // the tab order, each field's label just before it.
  HWND after = HWND_TOP;
  for (NativeControl* c : ZOrder()) {
    SetWindowPos(c->hwnd(), after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    after = c->hwnd();
  }

  RECT r;
  GetWindowRect(hwnd_, &r);
  const int w = r.right - r.left, h = r.bottom - r.top;
  const int x = (GetSystemMetrics(SM_CXSCREEN) - w) / 2, y = (GetSystemMetrics(SM_CYSCREEN) - h) / 2;
  SetWindowPos(hwnd_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(hwnd_, SW_SHOWNORMAL);
  UpdateWindow(hwnd_);
  focus_ = nullptr;
  RestoreFocus();
}

void Win32Form::SetIcons(const std::string& group, bool alsoOwner) {
  SetWindowIcons(hwnd_, group, alsoOwner, rt_.instance(), SystemShellApi());
}

void Win32Form::RunHandler(const std::function<void()>& handler) { guard_.Call(handler); }

void Win32Form::DestroyIfClosed() {
  if (closed_ && !guard_.Busy() && hwnd_) DestroyWindow(hwnd_);
}

LRESULT CALLBACK Win32Form::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Win32Form* self;
  if (msg == WM_NCCREATE) {
    self = static_cast<Win32Form*>(reinterpret_cast<CREATESTRUCTA*>(lp)->lpCreateParams);
    self->hwnd_ = hwnd;
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  } else {
    self = reinterpret_cast<Win32Form*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  }
  if (!self) return DefWindowProcA(hwnd, msg, wp, lp);
  return self->Handle(msg, wp, lp);
}

LRESULT Win32Form::Handle(UINT msg, WPARAM wp, LPARAM lp) {
  HWND hwnd = hwnd_;
  switch (msg) {
    case WM_COMMAND: {
      // IsDialogMessageA makes IDOK of Enter and IDCANCEL of Escape, without
      // a control window: Enter goes to the control with the focus (a push
      // button clicks), Escape starts nothing.
      if (lp == 0) {
        if (LOWORD(wp) == IDOK)
          if (NativeControl* c = Find(GetFocus())) c->OnEnter();
        return 0;
      }
      if (NativeControl* c = Find(reinterpret_cast<HWND>(lp))) c->OnCommand(HIWORD(wp));
      return 0;
    }
    case WM_CTLCOLORSTATIC:
      if (NativeControl* c = Find(reinterpret_cast<HWND>(lp)))
        if (HBRUSH b = c->OnColor(reinterpret_cast<HDC>(wp))) return reinterpret_cast<LRESULT>(b);
      break;
    case WM_SETCURSOR:
      if (LOWORD(lp) == HTCLIENT)
        if (NativeControl* c = Find(reinterpret_cast<HWND>(wp)))
          if (HCURSOR cur = c->Cursor()) {
            SetCursor(cur);
            return TRUE;
          }
      break;
    case WM_ACTIVATE:
      if (LOWORD(wp) == WA_INACTIVE) {
        focus_ = GetFocus();
      } else if (!HIWORD(wp)) {
        RestoreFocus();
      }
      return 0;
    case WM_SETFOCUS:
      RestoreFocus();
      return 0;
    case WM_CLOSE:
      // A run may be inside a handler: hide now, and destroy once it has
      // returned, from a message of its own so that no control's window
      // goes while it is still at work.
      // An open picker goes with the window, so that its handler returns.
      closed_ = true;
      CloseFolderPickers();
      if (guard_.Busy()) {
        ShowWindow(hwnd, SW_HIDE);
        guard_.WhenIdle([this] {
          if (hwnd_) PostMessageA(hwnd_, kDestroyIfClosed, 0, 0);
        });
      } else {
        DestroyWindow(hwnd);
      }
      return 0;
    case WM_QUERYENDSESSION:
      // The session is ending: a run under way is asked to stop, which cuts
      // the master back at its next pump or piece; a prompt or picker that
      // waits is answered Cancel, so nothing is deleted; the window hides.
      // It closes at WM_ENDSESSION, or comes back if the end is called off.
      // An idle window just waits for WM_ENDSESSION.
      if (guard_.Busy()) {
        StopFlag().store(SIGTERM, std::memory_order_relaxed);
        sessionStop_ = true;
        ShowWindow(hwnd, SW_HIDE);
        CloseFolderPickers();
        EnumThreadWindows(GetCurrentThreadId(), CancelMessageBox, 0);
      }
      return TRUE;
    case WM_ENDSESSION:
      if (wp) {
        Handle(WM_CLOSE, 0, 0);
      } else if (sessionStop_) {
        // Called off: the program goes on, and says where the run stopped
        // once this message has been answered.
        sessionStop_ = false;
        StopFlag().store(0, std::memory_order_relaxed);
        ShowWindow(hwnd, SW_SHOW);
        PostMessageA(hwnd, kStopCalledOff, 0, 0);
      }
      return 0;
    case kStopCalledOff:
      if (onStopCalledOff_) RunHandler(onStopCalledOff_);
      return 0;
    case kDestroyIfClosed:
      DestroyIfClosed();
      return 0;
    case WM_DESTROY:
      closed_ = true;
      return 0;
    case WM_NCDESTROY:
      SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
      hwnd_ = nullptr;
      byHwnd_.clear();
      for (auto& c : controls_) c->set_hwnd(nullptr);
      rt_.FormDestroyed();
      return DefWindowProcA(hwnd, msg, wp, lp);
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

}  // namespace forms::win32
