// CWindowCore: everything a dialog's window does that is the same on every window system, behind
// the dialog's IWindowBackend. It keeps the control table with the mirrored check states a
// worker reads at once, lays the layout out from the driver's base units, turns raw input into
// the dialog's commands and pointer calls, carries out workers' requests (enabling and checks as
// one step of the user-interface thread, texts, progress and repaints published and shown by a
// display-rate pump that runs only while a job runs), keeps the first-focus claim and ends the
// modal run only once no job of the window runs. A driver (INativeWindow) does the rest.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/dialog.h"
#include "platform/dialog_template.h"
#include "platform/native_window.h"
#include "platform/published_state.h"
#include "platform/request_tap.h"
#include "platform/ui_call.h"
#include "platform/window_backend.h"

// The keys the core decides on; a driver reports every other key as Other and handles it itself.
// Menu is the keyboard's context-menu key; S and G are the letter keys, whatever the layout
// makes of them.
enum class CKey { Enter, Escape, F1, F10, Menu, Space, S, G, Other };
enum KeyModifier : unsigned { KM_SHIFT = 1u << 0, KM_CTRL = 1u << 1, KM_ALT = 1u << 2 };

enum class CPointer { Move, LeftDown, LeftUp, RightDown, RightUp };

// A control of the layout as the driver is to create it, in tab order: its template, and its
// rectangle in pixels at the driver's base units.
struct CPlannedControl {
  ControlTemplate layout;
  CRect rect;
};

class CWindowCore : public IWindowBackend {
 public:
  CWindowCore(CDialog& dialog, const DialogTemplate& layout, INativeWindow& native);

  // Building. The dialog units' size in pixels (the font's average width and height), as the
  // driver measures them, before it creates the controls.
  void SetBaseUnits(CSize units) { m_baseUnits = units; }
  std::vector<CPlannedControl> ControlsToCreate() const;
  // For a layer that picks its own font: the largest size from largest down to smallest pixels
  // at which every control's text (mnemonic marks dropped) fits its control, a push button's
  // with room for its edge; measure gives a text's width and height at a size.
  int FittingFontPixels(int largest, int smallest,
                        const std::function<CSize(std::string_view, int)>& measure) const;
  CRect PixelRect(const ControlTemplate& c) const;
  // Once the controls exist: attaches the dialog, runs its initialisation, gives the first tab
  // stop the focus (or the claim to it while it is locked) and tells the observer.
  void Open();
  void SetOpenObserver(std::function<void()> observer) { m_onOpen = std::move(observer); }
  void SetJobQuery(std::function<bool()> jobsRunning) { m_jobsRunning = std::move(jobsRunning); }
  CDialog& Dialog() const { return m_dialog; }
  const DialogTemplate& Layout() const { return m_layout; }
  bool IsUiThread() const { return m_uiCall.IsUiThread(); }
  // For a driver that records and scripts a user, as the recording one does for the tests: the
  // tap sees the requests that the core shows late or in part as the dialog makes them, and
  // every read of a check box's state passes through the hook, whose answer is what the reader
  // sees. Both are set while no worker runs; the real layers set neither.
  void SetRequestTap(IRequestTap* tap) { m_tap = tap; }
  void SetCheckReadHook(std::function<int(int id, int state)> hook) {
    m_checkRead = std::move(hook);
  }

  // Raw input, as the driver sees it. OnKey says whether the key was the core's; the driver
  // leaves such a key alone. control is the id of the child under the point, 0 for none.
  bool OnKey(CKey key, unsigned modifiers);
  void OnPointer(CPointer what, CPoint p, bool inClient, int control);
  void OnControlClicked(int id, bool checked);
  // A command that names a control without a click of it (the dialog manager's).
  void OnCommandRequest(int id);
  void OnSystemCommand(UINT nID, LPARAM lParam);
  void OnClose();
  void OnPaint();
  void OnTimer();
  // A worker's request is waiting, or a posted command.
  void OnWake();

  // The pump: something was published (a job has started, or this thread redrew).
  void StartPump();
  bool PumpRunning() const { return m_pumping; }
  // Shows everything published by workers now (also run by the pump).
  void ApplyPending();
  bool Ended() const { return m_ending; }
  int Result() const { return m_result; }

  // IWindowBackend.
  void EnableControl(int id, bool enable) override;
  using IWindowBackend::EnableControls;
  void EnableControls(std::span<const int> ids, std::span<const UINT> menuEntries,
                      bool enable) override;
  bool IsControlEnabled(int id) const override;
  void SetControlText(int id, std::string_view text) override;
  int GetCheck(int id) const override;
  void SetCheck(int id, int state) override;
  std::string GetControlText(int id) const override;
  void FocusAndSelectAll(int id) override;
  CRect GetControlRect(int id) const override;
  std::string GetCaption() const override { return m_native.GetCaption(); }
  void SetCaption(std::string_view caption) override { m_native.SetCaption(caption); }
  void SetIcon(HICON icon, bool big) override;
  bool IsIconic() const override { return m_native.IsIconic(); }
  CSize GetClientSize() const override;
  void CreateProgress(int id, const CRect& rect) override;
  void SetProgressRange(int id, int lower, int upper) override;
  void SetProgressPos(int id, int pos) override;
  void Invalidate() override;
  void BlitToWindow(const CBitmap& source, const CRect& dest, CPoint srcOrigin) override;
  void DrawIcon(CPoint p, HICON icon) override;
  bool HasSystemMenu() const override { return true; }
  void AppendSystemMenu(UINT commandId, std::string_view text) override;
  void EnableSystemMenuItem(UINT commandId, bool enable) override;
  bool IsSystemMenuItemEnabled(UINT commandId) const override;
  void DefaultSysCommand(UINT nID, LPARAM lParam) override;
  int MessageBox(std::string_view text, std::string_view caption, UINT type) override;
  std::optional<COLORREF> ChooseColor(COLORREF initial) override;
  std::optional<std::string> GetOpenFileName() override;
  std::optional<std::string> GetSaveFileName(std::string_view suggestedName) override;
  void EndDialog(int result) override;
  void PostCommand(UINT id) override;

 private:
  struct Control {
    ControlKind kind = ControlKind::StaticText;
    bool tabStop = false;
    std::atomic<int> check{0};
  };

  Control* Find(int id) const;
  bool Exists(int id) const {
    return Find(id) != nullptr || (m_progressId != 0 && id == m_progressId);
  }
  // Buttons, edit fields and the progress bar keep the pointer from the window.
  bool KeepsPointer(int id) const;
  // The keyboard rests where no tab stop has it.
  bool FocusIsParked(int focus) const;
  void SetEnabled(int id, bool enable);
  void Command(int id) { m_dialog.OnCommand(static_cast<UINT>(id)); }
  void PressEnter();
  // The window menu from the keyboard, unless an edit field has the focus and so the key
  // opens that field's own menu.
  bool OpenWindowMenuUnlessEditing();
  // Sends the command of a window-menu entry as its key; says whether the window has it.
  bool MenuKey(UINT commandId);
  void SetMenuEntryEnabled(UINT commandId, bool enable);
  void FinishIfEnding();
  void RepaintShownArea();

  CDialog& m_dialog;
  const DialogTemplate& m_layout;
  INativeWindow& m_native;
  CSize m_baseUnits{6, 13};
  std::map<int, std::unique_ptr<Control>> m_controls;
  int m_defaultButton = 0;
  int m_progressId = 0;
  // The window menu's own entries and whether each is enabled: the user-interface thread's.
  std::map<UINT, bool> m_menuEntries;
  CRect m_progressRect;
  std::function<bool()> m_jobsRunning;
  std::function<void()> m_onOpen;
  CUiCall m_uiCall;
  bool m_pumping = false;
  bool m_ending = false;
  int m_result = 0;
  // The control due the focus once it is enabled again, and where the focus rested then.
  int m_focusClaim = 0;
  int m_parkedFocus = NO_FOCUS;
  bool m_painting = false;
  // The shown part of the picture in the screen's pixel order, and where it was shown.
  std::vector<std::uint32_t> m_stage;
  CRect m_shownArea;
  CPublishedState m_published;
  // The command posted and not yet run, 0 for none.
  std::atomic<UINT> m_postedCommand{0};
  // The recording driver's tap and check-read hook: set while no worker runs, then read by
  // any thread.
  IRequestTap* m_tap = nullptr;
  std::function<int(int, int)> m_checkRead;
};
