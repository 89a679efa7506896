// Win32 backend: the controls of the form.
// Implements: EDIT text fields of the W functions, which hold any letter
// typed, pasted, picked or dropped, whose EN_CHANGE runs the Change
// handler and that may take files dropped from the shell, push buttons, the check box,
// STATIC labels (both shrink a caption that would be cut off rather than
// cut it) coloured through WM_CTLCOLORSTATIC with an optional hand cursor,
// a link label and a status label whose caption screen readers hear at
// most every 250 ms, and a window class of our own for the pictures (24
// pixels at 96 DPI, from art of their size) with alpha and a focus mark;
// each with its name and role for screen readers.
// Leaves out: a window for the hidden file list, which holds the names the
// core's lister gives.
#include "forms/win32/backend.h"

#include <commctrl.h>
#include <oleacc.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "forms/file_list_control.h"
#include "fsys/lister.h"
#include "fsys/win32/wide_names.h"

namespace forms::win32 {

std::string NativeControl::WindowText() const {
  const int n = GetWindowTextLengthA(hwnd_);
  if (n <= 0) return {};
  std::string s(static_cast<size_t>(n) + 1, '\0');
  const int got = GetWindowTextA(hwnd_, s.data(), n + 1);
  s.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return s;
}

namespace {

// The width of the control's text in its font, and the width of half a
// digit, the gap a check box leaves before its text.
SIZE TextExtent(HWND h, int* halfDigit = nullptr) {
  char text[512] = {};
  const int n = GetWindowTextA(h, text, sizeof text);
  HDC dc = GetDC(h);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(h, WM_GETFONT, 0, 0)));
  SIZE size{};
  GetTextExtentPoint32A(dc, text, n, &size);
  if (halfDigit) {
    INT digit = 0;
    GetCharWidth32A(dc, '0', '0', &digit);
    *halfDigit = digit / 2;
  }
  SelectObject(dc, old);
  ReleaseDC(h, dc);
  return size;
}

// What a check box needs: the box, the gap and the text, or what the
// control itself asks for, whichever is wider.
int CheckBoxWidth(HWND h) {
  int gap = 0;
  int need = TextExtent(h, &gap).cx + GetSystemMetrics(SM_CXMENUCHECK) + gap;
  SIZE ideal{};
  if (SendMessageA(h, BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&ideal))) need = std::max<int>(need, ideal.cx);
  return need;
}

// The system colour index of a desktop colour.
int SysColorIndex(SystemColor c) {
  switch (c) {
    case SystemColor::ButtonText: return COLOR_BTNTEXT;
    case SystemColor::Light3d: return COLOR_3DLIGHT;
    case SystemColor::ButtonFace:
    case SystemColor::None: break;
  }
  return COLOR_BTNFACE;
}

COLORREF Resolve(Color c) {
  if (c.system != SystemColor::None) return GetSysColor(SysColorIndex(c.system));
  return RGB(c.red, c.green, c.blue);
}

class Win32TextField final : public NativeControl, public TextField {
 public:
  Win32TextField(Win32Form& form, const TextFieldArgs& args) : NativeControl(form, args), onChange_(args.onChange) {
    form.CreateChild(*this, "EDIT", args.text, WS_TABSTOP | ES_AUTOHSCROLL | ES_LEFT, WS_EX_CLIENTEDGE, args.rect,
                     args.font, true);
    SendMessageW(hwnd(), EM_SETLIMITTEXT, 0, 0);  // no limit of our own
    SetAccessible(hwnd(), {args.accessibleName, ROLE_SYSTEM_TEXT});
    if (args.onDropFiles)
      AcceptDroppedFiles(hwnd(), [this, onDrop = args.onDropFiles](const std::vector<std::string>& paths) {
        form_.RunHandler([&] { onDrop(paths); });
      });
  }
  std::string Text() const override { return fsys::win32::CoreText(WideWindowText()); }
  void SetText(const std::string& text) override {
    const std::wstring wide = Wide(text);
    if (wide == WideWindowText()) return;  // an unchanged text raises no Change
    // EN_CHANGE is sent before SetWindowTextW returns, so the rule runs
    // within this call.
    SetWindowTextW(hwnd(), wide.c_str());
  }
  void SelectAll() override { SendMessageW(hwnd(), EM_SETSEL, 0, -1); }
  void OnCommand(int code) override {
    if (code == EN_CHANGE && onChange_) form_.RunHandler(onChange_);
  }

 private:
  std::wstring WideWindowText() const {
    const int n = GetWindowTextLengthW(hwnd());
    if (n <= 0) return {};
    std::wstring s(static_cast<size_t>(n) + 1, L'\0');
    const int got = GetWindowTextW(hwnd(), s.data(), n + 1);
    s.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return s;
  }
  std::function<void()> onChange_;
};

class Win32Button final : public NativeControl, public Button {
 public:
  Win32Button(Win32Form& form, const ButtonArgs& args) : NativeControl(form, args), onClick_(args.onClick) {
    form.CreateChild(*this, "BUTTON", args.caption, WS_TABSTOP | BS_PUSHBUTTON, 0, args.rect, args.font);
    SetAccessible(hwnd(), {args.accessibleName, ROLE_SYSTEM_PUSHBUTTON});
  }
  void SetEnabled(bool on) override {
    Win32Form::FocusReturn& back = form_.focusReturn();
    if (on) {
      EnableWindow(hwnd(), TRUE);
      if (back.from != hwnd()) return;
      if (form_.FocusedControl() == back.to) form_.GiveFocus(hwnd());
      back = {};
      return;
    }
    // A disabled window keeps no focus: hand it to a picture, where a
    // second Space or Enter does nothing (the check box next in the tab
    // order would take it), so that the keyboard still reaches the window,
    // and take it back when enabled, unless it has moved on.
    if (GetFocus() == hwnd()) {
      HWND next = form_.QuietPlace(hwnd());
      if (!next) next = GetNextDlgTabItem(form_.hwnd(), hwnd(), FALSE);
      if (next && next != hwnd()) {
        SetFocus(next);
        if (back.to != hwnd() || !back.from) back.from = hwnd();  // else it had come from an earlier button
        back.to = next;
      }
    }
    EnableWindow(hwnd(), FALSE);
  }
  bool Enabled() const override { return IsWindowEnabled(hwnd()) != FALSE; }
  void OnCommand(int code) override {
    if (code == BN_CLICKED && onClick_) form_.RunHandler(onClick_);
  }
  // In a dialog the push button with the focus is the default one, and
  // Enter clicks it.
  void OnEnter() override {
    if (Enabled()) OnCommand(BN_CLICKED);
  }

 private:
  std::function<void()> onClick_;
};

class Win32CheckBox final : public NativeControl, public CheckBox {
 public:
  Win32CheckBox(Win32Form& form, const CheckBoxArgs& args) : NativeControl(form, args) {
    form.CreateChild(*this, "BUTTON", args.caption, WS_TABSTOP | BS_AUTOCHECKBOX, 0, args.rect, args.font);
    form.FitCaption(*this, args.font, [this] { return CheckBoxWidth(hwnd()); });
    SetValue(args.value);
    SetAccessible(hwnd(), {args.accessibleName, ROLE_SYSTEM_CHECKBUTTON});
  }
  int Value() const override { return SendMessageA(hwnd(), BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0; }
  void SetValue(int value) override {
    SendMessageA(hwnd(), BM_SETCHECK, value == 1 ? BST_CHECKED : BST_UNCHECKED, 0);
  }
};

class Win32Label final : public NativeControl, public Label {
 public:
  Win32Label(Win32Form& form, const LabelArgs& args)
      : NativeControl(form, args),
        onClick_(args.onClick),
        fore_(args.foreColor),
        back_(args.backColor),
        status_(args.role == LabelRole::Status),
        text_(args.caption) {
    if (back_.system != SystemColor::None) {
      brush_ = GetSysColorBrush(SysColorIndex(back_.system));  // owned by the system
    } else {
      ownBrush_ = CreateSolidBrush(Resolve(back_));
      brush_ = ownBrush_;
    }
    if (args.handCursor) cursor_ = LoadCursorA(form.runtime().instance(), "HAND");
    DWORD style = SS_NOPREFIX | (args.align == Align::Center ? SS_CENTER : SS_LEFT);
    if (onClick_ || args.handCursor) style |= SS_NOTIFY;
    form.CreateChild(*this, "STATIC", args.caption, style, 0, args.rect, args.font);
    form.FitCaption(*this, args.font, [this] { return static_cast<int>(TextExtent(hwnd()).cx); });
    SetWindowLongPtrA(hwnd(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    static_ = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(hwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Proc)));
    if (args.role == LabelRole::Link) SetAccessible(hwnd(), {"", ROLE_SYSTEM_LINK, true});
    if (args.role == LabelRole::Status) SetAccessible(hwnd(), {"", ROLE_SYSTEM_STATUSBAR});
  }
  ~Win32Label() override {
    if (hwnd()) {
      SetWindowLongPtrA(hwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(static_));
      SetWindowLongPtrA(hwnd(), GWLP_USERDATA, 0);
    }
    if (ownBrush_) DeleteObject(ownBrush_);
  }
  std::string Caption() const override { return WindowText(); }
  void SetCaption(const std::string& caption) override { SetWindowTextA(hwnd(), caption.c_str()); }
  void SetForeColor(Color color) override {
    fore_ = color;
    InvalidateRect(hwnd(), nullptr, TRUE);
  }
  Color ForeColor() const override { return fore_; }

  HBRUSH OnColor(HDC dc) override {
    SetTextColor(dc, TextColor());
    SetBkColor(dc, Resolve(back_));
    return brush_;
  }
  HCURSOR Cursor() const override { return cursor_; }
  bool IsLabel() const override { return true; }
  // The scheme's text colour on a strip of another scheme colour may not
  // read (white on light grey in a dark high-contrast scheme): it then
  // gives way to black or white. A colour of the program's own stays.
  COLORREF TextColor() const {
    const COLORREF fore = Resolve(fore_);
    if (fore_.system == SystemColor::None || back_ == kColorBtnFace) return fore;
    const COLORREF back = Resolve(back_);
    const Color c = ReadableOn(Rgb(GetRValue(fore), GetGValue(fore), GetBValue(fore)),
                               Rgb(GetRValue(back), GetGValue(back), GetBValue(back)));
    return RGB(c.red, c.green, c.blue);
  }
  void OnCommand(int code) override {
    if (code == STN_CLICKED && onClick_) form_.RunHandler(onClick_);
  }

 private:
  // The STATIC paints, through WM_PRINTCLIENT, into a bitmap that goes to
  // the screen in one copy, through a DC that keeps it off the other
  // controls: the screen never shows the strip filled and not yet written,
  // as a caption that changes for every article would show it.
  static LRESULT CALLBACK Proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    auto* self = reinterpret_cast<Win32Label*>(GetWindowLongPtrA(h, GWLP_USERDATA));
    if (!self) return DefWindowProcA(h, msg, wp, lp);
    if (msg == WM_PAINT && wp == 0) {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      self->form_.ClipLabel(h, dc);
      self->PaintBuffered(h, dc);
      EndPaint(h, &ps);
      return 0;
    }
    if (self->status_) {
      switch (msg) {
        case WM_SETTEXT: return self->SetStatusText(h, lp ? reinterpret_cast<const char*>(lp) : "");
        case WM_GETTEXTLENGTH: return static_cast<LRESULT>(self->text_.size());
        case WM_GETTEXT: {
          if (wp == 0 || lp == 0) return 0;
          const size_t n = std::min(self->text_.size(), static_cast<size_t>(wp) - 1);
          std::memcpy(reinterpret_cast<char*>(lp), self->text_.data(), n);
          reinterpret_cast<char*>(lp)[n] = '\0';
          return static_cast<LRESULT>(n);
        }
      }
    }
    if (msg == WM_SETTEXT) {
      // The STATIC would draw the new text at once, straight onto the
      // screen: the text goes in with drawing off, and WM_PAINT draws it.
      CallWindowProcA(self->static_, h, WM_SETREDRAW, FALSE, 0);
      const LRESULT r = CallWindowProcA(self->static_, h, msg, wp, lp);
      CallWindowProcA(self->static_, h, WM_SETREDRAW, TRUE, 0);
      InvalidateRect(h, nullptr, FALSE);
      return r;
    }
    return CallWindowProcA(self->static_, h, msg, wp, lp);
  }

  // A status label keeps its text itself, which the STATIC reads back to
  // draw it, and tells screen readers of a new text at most every
  // kStatusEvery, and always when it is cleared: the system would tell
  // them of every article's caption.
  LRESULT SetStatusText(HWND h, const char* text) {
    text_ = text;
    InvalidateRect(h, nullptr, FALSE);
    const ULONGLONG now = GetTickCount64();
    if (text_.empty() || announcedEmpty_ || now - announced_ >= kStatusEvery) {
      announced_ = now;
      announcedEmpty_ = text_.empty();
      NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, h, OBJID_WINDOW, CHILDID_SELF);
    }
    return TRUE;
  }
  static constexpr ULONGLONG kStatusEvery = 250;  // milliseconds

  void PaintBuffered(HWND h, HDC dc) {
    RECT rc;
    GetClientRect(h, &rc);
    HDC mem = CreateCompatibleDC(dc);
    HBITMAP bitmap = mem ? CreateCompatibleBitmap(dc, rc.right, rc.bottom) : nullptr;
    if (!bitmap) {  // no memory for it: straight onto the screen
      if (mem) DeleteDC(mem);
      CallWindowProcA(static_, h, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
      return;
    }
    HGDIOBJ old = SelectObject(mem, bitmap);
    CallWindowProcA(static_, h, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(mem), PRF_CLIENT | PRF_ERASEBKGND);
    BitBlt(dc, 0, 0, rc.right, rc.bottom, mem, 0, 0, SRCCOPY);
    SelectObject(mem, old);
    DeleteObject(bitmap);
    DeleteDC(mem);
  }

  WNDPROC static_ = nullptr;
  std::function<void()> onClick_;
  Color fore_, back_;
  HBRUSH brush_ = nullptr;
  HBRUSH ownBrush_ = nullptr;
  HCURSOR cursor_ = nullptr;
  bool status_;
  std::string text_;  // a status label's
  ULONGLONG announced_ = 0;
  bool announcedEmpty_ = true;
};

constexpr char kPictureClass[] = "QuillmossPicture";

// A borderless box that draws its image at its top left corner, blended
// with alpha over the window's background, and takes the focus as a tab
// stop, with the dotted focus rectangle while it has it (unless the
// window hides keyboard cues).
class Win32PictureBox final : public NativeControl {
 public:
  Win32PictureBox(Win32Form& form, const PictureBoxArgs& args) : NativeControl(form, args) {
    HINSTANCE inst = form.runtime().instance();
    Register(inst);
    // 24 pixels at 96 DPI, as the box grows with the screen's DPI, from the
    // art drawn at that size, else from the next larger art scaled down.
    side_ = MulDiv(24, form.runtime().dpiY(), 96);
    int art = 48;
    for (int z : {24, 36, 48})
      if (z >= side_) {
        art = z;
        break;
      }
    const std::string name = art == 24 ? args.image : args.image + "_" + std::to_string(art);
    bitmap_ = static_cast<HBITMAP>(LoadImageA(inst, name.c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    Premultiply();
    form.CreateChild(*this, kPictureClass, "", WS_TABSTOP, 0, args.rect, Font{});
    SetWindowLongPtrA(hwnd(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetAccessible(hwnd(), {args.accessibleName, ROLE_SYSTEM_GRAPHIC});
  }
  ~Win32PictureBox() override {
    if (hwnd()) SetWindowLongPtrA(hwnd(), GWLP_USERDATA, 0);
    if (bitmap_) DeleteObject(bitmap_);
  }

 private:
  static void Register(HINSTANCE inst) {
    WNDCLASSA wc{};
    if (GetClassInfoA(inst, kPictureClass, &wc)) return;
    wc.lpfnWndProc = Proc;
    wc.hInstance = inst;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = kPictureClass;
    RegisterClassA(&wc);
  }

  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* self = reinterpret_cast<Win32PictureBox*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    switch (msg) {
      case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        Paint(hwnd, self, dc);
        EndPaint(hwnd, &ps);
        return 0;
      }
      case WM_PRINTCLIENT:
        Paint(hwnd, self, reinterpret_cast<HDC>(wp));
        return 0;
      case WM_ERASEBKGND:
        return 1;  // WM_PAINT fills the whole box
      case WM_LBUTTONDOWN:
        SetFocus(hwnd);
        return 0;
      case WM_SETFOCUS:
      case WM_KILLFOCUS:
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
      case WM_UPDATEUISTATE: {
        const LRESULT r = DefWindowProcA(hwnd, msg, wp, lp);
        InvalidateRect(hwnd, nullptr, FALSE);
        return r;
      }
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
  }

  static void Paint(HWND hwnd, Win32PictureBox* self, HDC dc) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    FillRect(dc, &rc, GetSysColorBrush(COLOR_BTNFACE));
    if (!self || !self->bitmap_) return;
    BITMAP bm;
    GetObjectA(self->bitmap_, sizeof bm, &bm);
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, self->bitmap_);
    BLENDFUNCTION bf{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    // gdi32's own, a KnownDLL; msimg32's AlphaBlend could be planted.
    GdiAlphaBlend(dc, 0, 0, self->side_, self->side_, mem, 0, 0, bm.bmWidth, bm.bmHeight, bf);
    SelectObject(mem, old);
    DeleteDC(mem);
    if (GetFocus() == hwnd && !(SendMessageA(hwnd, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS)) DrawFocusRect(dc, &rc);
  }

  // The art holds straight alpha; GdiAlphaBlend wants it premultiplied.
  void Premultiply() {
    if (!bitmap_) return;
    DIBSECTION ds;
    if (GetObjectA(bitmap_, sizeof ds, &ds) != sizeof ds || ds.dsBm.bmBitsPixel != 32 || !ds.dsBm.bmBits) return;
    GdiFlush();
    auto* p = static_cast<BYTE*>(ds.dsBm.bmBits);
    const size_t n = static_cast<size_t>(ds.dsBm.bmWidth) * static_cast<size_t>(ds.dsBm.bmHeight);
    for (size_t i = 0; i < n; ++i, p += 4) {
      const unsigned a = p[3];
      for (int c = 0; c < 3; ++c) p[c] = static_cast<BYTE>((p[c] * a + 127) / 255);
    }
  }

  bool IsPicture() const override { return true; }

  HBITMAP bitmap_ = nullptr;
  int side_ = 24;  // pixels
};

}  // namespace

template <class T>
T* Win32Form::Own(std::unique_ptr<T> control) {
  T* raw = control.get();
  controls_.push_back(std::move(control));
  return raw;
}

TextField* Win32Form::AddTextField(const TextFieldArgs& args) {
  auto* field = Own(std::make_unique<Win32TextField>(*this, args));
  if (!args.label.empty()) labelOf_[field] = args.label;
  return field;
}
Button* Win32Form::AddButton(const ButtonArgs& args) { return Own(std::make_unique<Win32Button>(*this, args)); }
CheckBox* Win32Form::AddCheckBox(const CheckBoxArgs& args) {
  return Own(std::make_unique<Win32CheckBox>(*this, args));
}
Label* Win32Form::AddLabel(const LabelArgs& args) { return Own(std::make_unique<Win32Label>(*this, args)); }
void Win32Form::AddPictureBox(const PictureBoxArgs& args) { Own(std::make_unique<Win32PictureBox>(*this, args)); }

// The file list is never shown, so it needs no window: it holds the names
// that the core's lister gives.
FileList* Win32Form::AddFileList(const FileListArgs&) {
  lists_.push_back(std::make_unique<ArticleFileList>(fsys::SystemLister()));
  return lists_.back().get();
}

}  // namespace forms::win32
