// Win32 backend: what its callers and tests see.
// Implements: a runtime with an optional shell opener and pump hook, the
// windows of the controls by name, and the pump's message handling.
// Strings are in the core's form (fsys/win32/wide_names.h): whatever text
// the user reads or gives, a name above all, crosses as UTF-16 through the
// W functions, so that no letter becomes a look-alike of the code page.
// Fixed texts of the program's own (captions, class names) stay A calls.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "forms/forms.h"

namespace forms::win32 {

struct Hooks {
  // Takes the place of ShellExecuteW when set.
  std::function<void(const std::string&)> open;
  // Runs at every Pump, before the pending messages are handled.
  std::function<void()> pump;
  // Sees every reason given for a session end while a run lasts ("" when
  // it is over), before ShutdownBlockReasonCreate or Destroy.
  std::function<void(const std::string&)> sessionEndReason;
};

std::unique_ptr<Runtime> CreateRuntime(Hooks hooks = {});

// The form's top-level window; null once it has been destroyed.
HWND FormWindow(const Form& form);
// The window of the control of that name, null when there is none.
HWND ControlWindow(const Form& form, const std::string& name);
// The name of the control that owns `hwnd`, "" when none does.
std::string ControlName(const Form& form, HWND hwnd);

// Handles every message pending for this thread, the form's keyboard
// messages through IsDialogMessageW, and returns when none is left.
void HandlePending(HWND form);

}  // namespace forms::win32
