// Gives a window, and when asked its topmost owner, the large and the small
// icon of an icon group.
#pragma once

#include <string>

#include "forms/icons.h"

namespace app {

void SetWindowIcons(forms::Hwnd window, std::string iconName, bool alsoOwner, forms::IconApi& api);

}  // namespace app
