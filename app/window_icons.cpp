/*
 * Gives a window the named icon at the system's large and small icon sizes, sending each size to
 * the window as a set-icon message. When alsoOwner is set, it first follows the owner chain to its
 * end and sends each icon there too.
 */
#include "app/window_icons.h"

namespace app {

void SetWindowIcons(forms::Hwnd window, std::string iconName, bool alsoOwner, forms::IconApi& api) {
  forms::Hwnd top = window;
  if (alsoOwner) {
    // The loop ends when GetWindow returns null, and top keeps the last non-null owner; with no
    // owner, top stays the window itself.
    for (forms::Hwnd cur = window; cur != nullptr;) {
      cur = api.GetWindow(cur, forms::kGwOwner);
      if (cur != nullptr) top = cur;
    }
  }
  struct Kind {
    int cx, cy;
    intptr_t which;
  };
  for (const Kind k : {Kind{forms::kSmCxIcon, forms::kSmCyIcon, forms::kIconBig},
                       Kind{forms::kSmCxSmIcon, forms::kSmCySmIcon, forms::kIconSmall}}) {
    const int w = api.GetSystemMetrics(k.cx);
    const int h = api.GetSystemMetrics(k.cy);
    void* icon = api.LoadImageA(api.ModuleHandle(), iconName.c_str(), forms::kImageIcon, w, h, forms::kLrShared);
    const auto lp = reinterpret_cast<intptr_t>(icon);
    if (alsoOwner) api.SendMessageA(top, forms::kWmSetIcon, k.which, lp);
    api.SendMessageA(window, forms::kWmSetIcon, k.which, lp);
  }
}

}  // namespace app
