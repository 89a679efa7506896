// Drives the real window of one backend, so that the same window suite runs
// against every front end. Each backend's test links its own
// MakeWindowDriver.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/frmMain.h"
#include "forms/forms.h"
#include "fsys/files.h"

namespace qmtest {

enum class Key { Tab, Enter, Escape, Delete, Backspace, Space };

struct PxRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const PxRect&) const = default;
};

class WindowDriver {
 public:
  virtual ~WindowDriver() = default;

  // The window after Initialize, Load and Show, with its handlers.
  virtual app::FrmMain& Frm() = 0;

  virtual std::string Title() = 0;
  // The logical DPI at which twips become pixels.
  virtual double Dpi() = 0;
  // Client area size (x and y are 0) and control places relative to it.
  virtual PxRect ClientRect() = 0;
  virtual PxRect ControlRect(const std::string& name) = 0;

  // What the widget itself shows: a field's text, a label's or button's
  // caption.
  virtual std::string Text(const std::string& name) = 0;
  virtual bool Enabled(const std::string& name) = 0;
  virtual bool Checked(const std::string& name) = 0;

  // The name of the control that has the focus, "" when none has.
  virtual std::string Focused() = 0;
  virtual void Focus(const std::string& name) = 0;
  // Key presses go to the focused control, through the platform's own
  // keyboard handling.
  virtual void Press(Key key) = 0;
  virtual void Type(const std::string& chars) = 0;
  // Selects the field's whole text and queues the key presses that type
  // `chars`, as input that waits for the next pump or turn of the loop.
  virtual void QueueTyping(const std::string& field, const std::string& chars) = 0;
  virtual void SelectAll(const std::string& field) = 0;
  // A mouse click at the control's centre.
  virtual void Click(const std::string& name) = 0;
  // Queues a click at the control's centre, or a double click, as input
  // that waits for the next turn of the loop.
  virtual void QueueClick(const std::string& name, bool doubleClick = false) = 0;
  // The control's pixels as the screen shows them once it has painted, row
  // by row, 0xRRGGBB.
  virtual std::vector<uint32_t> Pixels(const std::string& name) = 0;

  // What a screen reader calls the control, read through the platform's
  // accessibility interface.
  virtual std::string AccessibleName(const std::string& name) = 0;
  // What a screen reader is told the control is ("frmMain": the window):
  // "window", "graphic", "link", "status bar", "text", "button", "check
  // box", "label", "filler", or "other".
  virtual std::string AccessibleRole(const std::string& name) = 0;
  // Does the control's default action (a link's press), as a screen reader
  // does, and handles what follows.
  virtual void DoAccessibleAction(const std::string& name) = 0;
  // Drops local files or folders onto the control, as a file manager
  // does.
  virtual void DropFiles(const std::string& name, const std::vector<std::string>& paths) = 0;

  // Answers the next message box once it is up, by a timer. A box that no
  // call answers is closed with Escape.
  virtual void AnswerNextMessageBox(forms::Answer answer) = 0;
  // Answers every folder picker by a timer, once it is up and the input
  // queued before it has been handled: Ok confirms the folder it opened
  // at; Cancel, the answer until a test says otherwise, cancels.
  virtual void AnswerPickers(forms::Answer answer) = 0;
  // How many folder pickers have come up so far.
  virtual int PickersSeen() = 0;
  // The texts of the real message boxes shown so far, lines joined by
  // CR LF.
  virtual std::vector<std::string> MessagesSeen() = 0;
  // What the shell was asked to open (the test's opener, nothing opens).
  virtual std::vector<std::string> Opened() = 0;

  // Runs at every pump of a merge run, before the pump handles events.
  virtual void OnPump(std::function<void()> hook) = 0;
  // Handles everything pending.
  virtual void Settle() = 0;
  // Closes the window as the user would.
  virtual void Close() = 0;
};

// The window's merge runs use `files`.
std::unique_ptr<WindowDriver> MakeWindowDriver(fsys::FileSystem& files = fsys::SystemFileSystem());

}  // namespace qmtest
