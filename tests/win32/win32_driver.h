// The window driver on the real Win32 layer: pointer and keyboard input go in as the devices'
// own (SendInput), so the system decides which window and control hears them; the window and
// its dialogs are read back through the system's own queries.
#pragma once

#include "platform/win32/win32_api.h"

#include "tests/win32/win32_session.h"
#include "tests/window/window_driver.h"

// Turns a window test's steps into calls on one Win32Session, which supplies the dialog object,
// the window handle, control texts, clicks and typing. Questions that reach past that session,
// such as how many windows are open or whether workers still run, go to TestPlatform() instead,
// with m_last naming the window whose workers are meant. Operations that bring up another window
// take callbacks: a modal window runs its own message loop, so the call that opens it may not
// return until it closes, and the steps for the meantime must be handed in beforehand.
class CWin32WindowDriver : public IWindowDriver {
 public:
  INT_PTR Run(const std::function<void()>& script) override;

  CAutomatonDlg& Dlg() override { return m_s.Dlg(); }
  CRect ControlRect(int id) override;
  std::string Text(int id) override { return m_s.Text(id); }
  void Press(PointerButton b, CPoint at) override;
  void Move(CPoint to) override;
  void Release(PointerButton b, CPoint at) override;
  void DoubleClick(CPoint at) override;
  bool ClickAboutOkOver(CPoint over, const std::function<void()>& whileHeld) override;

  void Click(int id) override { m_s.Click(id); }
  void Type(int id, const std::string& text) override { m_s.Type(id, text); }
  void Focus(int id) override;
  // A default argument is taken from the static type, so a call through IWindowDriver uses the
  // default declared there; keep the two the same.
  void PressKey(Key key, unsigned modifiers = NO_MODIFIER) override;

  std::vector<ControlState> Controls() override;
  ControlState Control(int id) override;
  int TextWidth(int id) override;
  int FocusedControl() override;
  bool Above(int upper, int lower) override;
  ProgressState Progress() override;
  ShownPicture Grab() override;
  WindowFrame Frame() override;
  // WS_VISIBLE is what counts here: a window that is minimized or fully covered by others still
  // gives true.
  bool Shown() override { return ::IsWindowVisible(m_s.Hwnd()) != FALSE; }

  std::vector<std::string> WindowMenu() override;
  std::vector<MenuEntrySeen> WindowMenuEntries() override;
  // An empty list and no value are different answers, so test the optional before its size.
  std::optional<std::vector<std::string>> PopupMenuOpenedBy(Key key, unsigned modifiers) override;
  void ChooseWindowMenuEntry(const std::string& text) override;
  std::optional<DialogSeen> OpenAboutBox(DialogClosing how, bool& closed,
                                         const std::function<void()>& whileOpen) override;
  std::optional<bool> WindowMenuEntryEnabled(const std::string& text) override;
  std::optional<DialogSeen> WithOwnDialog(const std::function<void()>& open,
                                          const std::function<void()>& inside) override;
  bool WithSomethingUp(const std::function<void()>& open,
                       const std::function<void()>& whileUp) override;
  std::optional<DialogSeen> DialogUp() override;
  void TypeAtFocus(const std::string& text) override;
  std::optional<MessageBoxSeen> AnswerNextMessageBox(const std::function<void()>& open) override;
  int AnswerMessageBoxesDuring(const std::function<void()>& during) override;
  // The colour is optional because no COLORREF can stand for "none": 0 is RGB(0, 0, 0), plain
  // black.
  std::optional<ChooserSeen> ChooseColourInChooser(const std::function<void()>& open,
                                                   std::optional<COLORREF> colour) override;
  std::optional<FileDialogSeen> ChooseFileInDialog(
      const std::function<void()>& open, std::optional<std::string> path,
      const std::optional<std::string>& type = std::nullopt) override;
  std::optional<std::vector<std::string>> FilesListedInDialog(const std::function<void()>& open,
                                                              const std::string& folder,
                                                              const std::string& type) override;
  std::optional<SaveDialogSeen> SaveFileInDialog(const std::function<void()>& open,
                                                 std::optional<std::string> path) override;
  bool DropItems(const std::vector<CDroppedItem>& items, CPoint at) override;
  void End(Ending how) override;
  void MoveTo(CPoint screen) override;
  void EnterWithTheDefaultButtonLocked() override;

  std::size_t OpenWindows() override { return TestPlatform().OpenWindows().size(); }
  bool WorkerLeft() override { return TestPlatform().RunningWorkers(m_last) > 0; }
  std::vector<std::string> ShownWindows() override;
  LayerFacts Facts() override;

  Win32Session& Session() { return m_s; }

 private:
  // Answers the next modal window of this thread with handle(); open() may return before the
  // window comes up (input it sent is still on its way), so a little longer is waited for it.
  bool Answer(const std::function<void()>& open, const std::function<void(HWND)>& handle);
  // SendInput places the pointer on the screen, not in a window. With the client area's corner at
  // screen (100, 50), client (10, 20) is screen (110, 70); the result goes stale once the window
  // moves.
  POINT Screen(CPoint client) const;
  DialogSeen Seen(HWND dialog);

  // Held by value, so references from Session() must not outlive the driver.
  Win32Session m_s;
  // Not owned, and null until a window is recorded.
  const CWin32DialogWindow* m_last = nullptr;
};
