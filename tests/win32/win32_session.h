// Win32Session: the main window run modally on the real Win32 layer, driven from inside its
// modal loop by a test script through window messages and read back through the system's own
// queries (GetDlgItem, GetWindowText, GetWindowRect, GetPixel). Every wait has a deadline, and
// whatever a script leaves open is ended afterwards, so a failing test reports and ends.
#pragma once

#include "platform/win32/win32_api.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/win32/win32_dialog_window.h"
#include "platform/win32/win32_platform.h"
#include "shell/automaton_dlg.h"
#include "shell/resource_ids.h"
#include "tests/support/window_state.h"
#include "tests/window/window_driver.h"

// The platform of the whole test run, made by main.
CWin32Platform& TestPlatform();

// WaitUntil and ServeEventsFor serve this thread's messages, keyboard messages through the
// dialog manager as a dialog's own loop does.
// Serves messages for about this long; only for letting something settle, never as a check.
void ServeMessagesFor(int ms);

// Calls open(), which brings up a modal window of this thread and returns once it has ended,
// and hands that window to handle() once it is up; handle() must end it. Returns false when no
// new window came up. A window that handle() leaves open is closed at the deadline.
bool WithModal(const std::function<void()>& open, const std::function<void(HWND)>& handle);

class Win32Session {
 public:
  Win32Session();
  ~Win32Session();

  // Runs the main window modally. beforeShow runs when OnInitDialog has finished, before the
  // window is shown, while the session keeps the first Reset from drawing; script runs once
  // the window is up and the first Reset has finished. Returns DoModal's result.
  INT_PTR Run(const std::function<void(HWND)>& script);

  std::function<void(HWND)> beforeShow;

  CAutomatonDlg& Dlg() { return *m_dlg; }
  const CAutomatonDlg& Dlg() const { return *m_dlg; }
  std::int64_t Generation() const {
    std::scoped_lock lock(m_dlg->m_fieldLock);
    return m_dlg->m_generation;
  }
  HWND Hwnd() const { return m_hwnd; }
  HWND Item(int id) const { return ::GetDlgItem(m_hwnd, id); }
  const CWin32DialogWindow* Window() const { return m_window; }

  std::string Text(int id) const;
  bool Enabled(int id) const { return ::IsWindowEnabled(Item(id)) != FALSE; }
  // Clicks a push button or the Auto box as the pointer would.
  void Click(int id) const;
  // Replaces an edit field's text as typing would, the focus in the field.
  void Type(int id, const std::string& text) const;
  // No job runs: all eleven command controls are enabled.
  bool Idle() const;
  bool WaitIdle() const {
    return WaitUntil([this] { return Idle(); });
  }
  // A client pixel of the window as it is shown, as a cell colour.
  COLORREF ShownPixel(int x, int y) const;

 private:
  static void CALLBACK StartScript(HWND hwnd, UINT, UINT_PTR id, DWORD);

  std::unique_ptr<CAutomatonDlg> m_dlg;
  HWND m_hwnd = nullptr;
  const CWin32DialogWindow* m_window = nullptr;
  const std::function<void(HWND)>* m_script = nullptr;
};

// The windows of this thread that are shown now.
std::vector<HWND> VisibleThreadWindows();
std::string WindowText(HWND w);
std::string ClassOf(HWND w);
// A window's rectangle in the client coordinates of another.
RECT RectIn(HWND w, HWND parent);
// Presses and releases a key on the window that has the focus, through the message queue.
void PressKey(UINT vk);
// Presses and releases a key through the system's input, as the keyboard would; it reaches
// the foreground window once this thread serves its messages.
void PressHardwareKey(UINT vk);
// The same with these keys (VK_SHIFT, VK_CONTROL, VK_MENU) held down around it.
void PressHardwareKey(UINT vk, std::initializer_list<UINT> held);
// The number the generation label shows, or -1 when it shows no number.
int GenerationLabel(const Win32Session& s);
// The children of a window whose text is exactly this, in z order.
std::vector<HWND> ChildrenWithText(HWND parent, const std::string& text);
// The texts of a window's static children, joined by new lines.
std::string StaticTexts(HWND parent);
