// Win32 backend: what a control offers beyond mouse and keys.
// Implements: a name, a role and a link's default action for screen
// readers, given by answering WM_GETOBJECT with the system's own
// accessible object wrapped so that they are ours, and files dropped from
// the shell (WM_DROPFILES, read with the W query so that every name stays
// exact). Both subclass the
// control's window.
// Leaves out: IAccPropServices, which would name a control without a
// wrapper but which Wine does not implement.
#include "forms/win32/backend.h"
#include "forms/win32/dlls.h"
#include "fsys/win32/wide_names.h"

#include <commctrl.h>
#include <objbase.h>
#include <oleacc.h>
#include <shellapi.h>

#include <string>
#include <utility>
#include <vector>

namespace forms::win32 {
namespace {

// What the wrapper says of its control in place of the system.
struct Told {
  std::wstring name;  // empty: the system's
  long role = 0;      // 0: the system's
  bool clicks = false;
  LONG object = OBJID_CLIENT;
};

// The system's accessible object of a control, with our Name, and our
// role and default action where we have them; everything else is the
// system's.
class NamedAccessible final : public IAccessible, public IOleWindow {
 public:
  NamedAccessible(IAccessible* inner, HWND hwnd, const Told& told) : inner_(inner), hwnd_(hwnd), told_(told) {}
  NamedAccessible(const NamedAccessible&) = delete;
  NamedAccessible& operator=(const NamedAccessible&) = delete;

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IAccessible) {
      *out = static_cast<IAccessible*>(this);
    } else if (iid == IID_IOleWindow) {
      *out = static_cast<IOleWindow*>(this);
    } else {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG n = InterlockedDecrement(&refs_);
    if (n == 0) delete this;
    return static_cast<ULONG>(n);
  }

  // IOleWindow: clients find the control's window through it.
  HRESULT STDMETHODCALLTYPE GetWindow(HWND* out) override {
    if (!out) return E_POINTER;
    *out = hwnd_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

  // The properties of our own.
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* out) override {
    if (!Self(child) || told_.name.empty()) return inner_->get_accName(child, out);
    return Text(told_.name, out);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT c, VARIANT* r) override {
    if (!Self(c) || told_.role == 0) return inner_->get_accRole(c, r);
    if (!r) return E_POINTER;
    VariantInit(r);
    r->vt = VT_I4;
    r->lVal = told_.role;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT c, BSTR* s) override {
    if (!Self(c) || !told_.clicks) return inner_->get_accDefaultAction(c, s);
    return Text(L"Jump", s);
  }
  // A click as the mouse gives it, which reaches the handler through the
  // message loop once the screen reader's call has returned.
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT c) override {
    if (!Self(c) || !told_.clicks) return inner_->accDoDefaultAction(c);
    const int id = GetDlgCtrlID(hwnd_);
    PostMessageA(GetParent(hwnd_), WM_COMMAND, MAKEWPARAM(id, STN_CLICKED), reinterpret_cast<LPARAM>(hwnd_));
    return S_OK;
  }

  // IDispatch and the rest of IAccessible: the system's.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override { return inner_->GetTypeInfoCount(n); }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT i, LCID l, ITypeInfo** t) override { return inner_->GetTypeInfo(i, l, t); }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT n, LCID l, DISPID* ids) override {
    return inner_->GetIDsOfNames(iid, names, n, l, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID l, WORD f, DISPPARAMS* p, VARIANT* r, EXCEPINFO* e,
                                   UINT* a) override {
    return inner_->Invoke(id, iid, l, f, p, r, e, a);
  }
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** p) override { return inner_->get_accParent(p); }
  HRESULT STDMETHODCALLTYPE get_accChildCount(long* n) override { return inner_->get_accChildCount(n); }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT c, IDispatch** p) override { return inner_->get_accChild(c, p); }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT c, BSTR* s) override { return inner_->get_accValue(c, s); }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT c, BSTR* s) override {
    return inner_->get_accDescription(c, s);
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT c, VARIANT* r) override { return inner_->get_accState(c, r); }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT c, BSTR* s) override { return inner_->get_accHelp(c, s); }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* f, VARIANT c, long* t) override {
    return inner_->get_accHelpTopic(f, c, t);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT c, BSTR* s) override {
    return inner_->get_accKeyboardShortcut(c, s);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* r) override { return inner_->get_accFocus(r); }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* r) override { return inner_->get_accSelection(r); }
  HRESULT STDMETHODCALLTYPE accSelect(long f, VARIANT c) override { return inner_->accSelect(f, c); }
  HRESULT STDMETHODCALLTYPE accLocation(long* x, long* y, long* w, long* h, VARIANT c) override {
    return inner_->accLocation(x, y, w, h, c);
  }
  HRESULT STDMETHODCALLTYPE accNavigate(long d, VARIANT from, VARIANT* to) override {
    return inner_->accNavigate(d, from, to);
  }
  HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* r) override { return inner_->accHitTest(x, y, r); }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT c, BSTR s) override { return inner_->put_accName(c, s); }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT c, BSTR s) override { return inner_->put_accValue(c, s); }

 private:
  ~NamedAccessible() { inner_->Release(); }

  static bool Self(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }
  static HRESULT Text(const std::wstring& text, BSTR* out) {
    if (!out) return E_POINTER;
    *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
  }

  LONG refs_ = 1;
  IAccessible* inner_;
  HWND hwnd_;
  Told told_;
};

constexpr UINT_PTR kNameSubclass = 1;
constexpr UINT_PTR kDropSubclass = 2;

LRESULT CALLBACK NameProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR data) {
  auto* told = reinterpret_cast<Told*>(data);
  switch (msg) {
    case WM_GETOBJECT: {
      if (static_cast<DWORD>(lp) != static_cast<DWORD>(told->object)) break;
      // The object crosses to the screen reader's process through COM: the
      // thread joins an apartment once, for as long as it lives, as the
      // runtime does for the picker.
      static thread_local const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
      (void)com;
      const Oleacc* acc = SystemOleacc();  // loaded now, from the system folder
      IAccessible* inner = nullptr;
      if (!acc || FAILED(acc->createStdAccessibleObject(hwnd, told->object, IID_IAccessible,
                                                         reinterpret_cast<void**>(&inner))))
        break;
      auto* named = new NamedAccessible(inner, hwnd, *told);
      const LRESULT r = acc->lresultFromObject(IID_IAccessible, wp, static_cast<IAccessible*>(named));
      named->Release();
      return r;
    }
    case WM_NCDESTROY:
      RemoveWindowSubclass(hwnd, NameProc, kNameSubclass);
      delete told;
      break;
  }
  return DefSubclassProc(hwnd, msg, wp, lp);
}

using DropHandler = std::function<void(const std::vector<std::string>&)>;

// Each path in its own letters, whatever the code page.
std::vector<std::string> DroppedPaths(HDROP drop) {
  std::vector<std::string> paths;
  const UINT n = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < n; ++i) {
    const UINT len = DragQueryFileW(drop, i, nullptr, 0);
    std::wstring p(static_cast<size_t>(len) + 1, L'\0');
    p.resize(DragQueryFileW(drop, i, p.data(), len + 1));
    paths.push_back(fsys::win32::CoreText(p));
  }
  return paths;
}

LRESULT CALLBACK DropProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR data) {
  auto* onDrop = reinterpret_cast<DropHandler*>(data);
  switch (msg) {
    case WM_DROPFILES: {
      auto drop = reinterpret_cast<HDROP>(wp);
      const std::vector<std::string> paths = DroppedPaths(drop);
      DragFinish(drop);
      (*onDrop)(paths);
      return 0;
    }
    case WM_NCDESTROY:
      RemoveWindowSubclass(hwnd, DropProc, kDropSubclass);
      delete onDrop;
      break;
  }
  return DefSubclassProc(hwnd, msg, wp, lp);
}

}  // namespace

void SetAccessible(HWND control, const AccessibleInfo& info) {
  auto* data = new Told{Wide(info.name), info.role, info.clicks, info.object};
  if (!SetWindowSubclass(control, NameProc, kNameSubclass, reinterpret_cast<DWORD_PTR>(data))) delete data;
}

void AcceptDroppedFiles(HWND control, DropHandler onDrop) {
  auto* data = new DropHandler(std::move(onDrop));
  if (!SetWindowSubclass(control, DropProc, kDropSubclass, reinterpret_cast<DWORD_PTR>(data))) {
    delete data;
    return;
  }
  DragAcceptFiles(control, TRUE);
}

}  // namespace forms::win32
