// CWindowCore: everything a dialog's window does that is the same on every window system, behind
// the dialog's IWindowBackend. It keeps the control table with the mirrored check states a
// worker reads at once, and the window menu's entries with their state, lays the layout out
// from the driver's base units, turns raw input into the dialog's commands and pointer calls
// (the platform's own keys first, then the dialog's shortcut table), carries out workers'
// requests (enabling and checks as one step of the user-interface thread, texts, progress and
// repaints published and shown by a display-rate pump that runs only while a job runs), keeps
// the first-focus claim and ends the modal run only once no job of the window runs. A driver
// (INativeWindow) does the rest.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/dialog_template.h"
#include "platform/key_code.h"
#include "platform/native_window.h"
#include "platform/published_state.h"
#include "platform/request_tap.h"
#include "platform/shortcut.h"
#include "platform/ui_call.h"
#include "platform/window_backend.h"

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
  // at which every control's text, as the control shows it (a mnemonic "&" dropped, "&&" as one
  // "&"), fits its control: across, a push button's with room for its edge; down, with a little
  // room to spare. measure gives a text's width and height at a size.
  int FittingFontPixels(int largest, int smallest,
                        const std::function<CSize(std::string_view, int)>& measure) const;
  CRect PixelRect(const ControlTemplate& c) const;
  // Once the controls exist: attaches the dialog, takes its shortcut table, runs its
  // initialisation, gives the first tab stop the focus (or the claim to it while it is locked)
  // and tells the observer.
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
  // leaves such a key alone. control is the id of the child under the point, 0 for none;
  // buttons are those held after the event (MK_LBUTTON, MK_RBUTTON), so a release shows its
  // own button up.
  bool OnKey(CKey key, unsigned modifiers);
  void OnPointer(CPointer what, CPoint p, UINT buttons, bool inClient, int control);
  void OnControlClicked(int id, bool checked);
  // A command that names a control without a click of it (the dialog manager's).
  void OnCommandRequest(int id);
  void OnSystemCommand(UINT nID, LPARAM lParam);
  // Whether the window menu has an entry of this command, for a driver whose system sends a
  // choice in a submenu as a menu command rather than a system command.
  bool HasMenuEntry(UINT commandId) const { return m_menuEntries.contains(commandId); }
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
  bool HasSystemMenu() const override { return m_native.HasSystemMenu(); }
  void AppendSystemMenu(const CWindowMenuEntry& entry) override;
  void EnableSystemMenuItem(UINT commandId, bool enable) override;
  void CheckSystemMenuItem(UINT commandId, bool checked) override;
  void SetSystemMenuItemText(UINT commandId, std::string_view text) override;
  bool IsSystemMenuItemEnabled(UINT commandId) const override;
  bool IsSystemMenuItemChecked(UINT commandId) const override;
  void DefaultSysCommand(UINT nID, LPARAM lParam) override;
  int MessageBox(std::string_view text, std::string_view caption, UINT type) override;
  std::optional<COLORREF> ChooseColor(COLORREF initial) override;
  std::optional<std::string> GetOpenFileName(std::span<const COpenFileType> types) override;
  std::optional<CFileChoice> GetSaveFileName(std::string_view suggestedName,
                                             std::span<const CFileType> types) override;
  // Drops: the window takes them exactly while the dialog's drop control is enabled and no
  // modal window over it has its input, and the driver is told whenever that changes (a driver
  // whose system tells it that a modal window has come or gone reports it by OnModalChange).
  // Items dropped anywhere on the window reach the dialog only while it takes them.
  bool AcceptsDrops() const;
  void OnDrop(const std::vector<CDroppedItem>& items);
  void OnModalChange();
  void EndDialog(int result) override;
  void PostCommand(UINT id) override;
  CClipboardContent ReadClipboard(std::int64_t maxBytes) override {
    return m_native.ReadClipboard(maxBytes);
  }
  std::optional<std::string> PutPictureOnClipboard(const CLoadedImage& picture) override {
    return m_native.PutPictureOnClipboard(picture);
  }

 private:
  // Tells the native window whether it takes drops now, for a dialog that takes them at all.
  void ShowWhetherDropsAreTaken();
  struct Control {
    ControlKind kind = ControlKind::StaticText;
    bool tabStop = false;
    std::atomic<int> check{0};
  };
  // A window-menu entry's state; a radio entry's group is named by its first entry.
  struct MenuEntry {
    CMenuEntryKind kind = CMenuEntryKind::Command;
    bool enabled = true;
    bool checked = false;
    std::string key;
    UINT groupFirst = 0;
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
  bool EditFieldHasFocus() const;
  // The window menu from the keyboard, unless an edit field has the focus and so the key
  // opens that field's own menu.
  bool OpenWindowMenuUnlessEditing();
  // Shift+F10: the focused edit field's own menu, or else the window menu.
  bool OpenFieldMenuOrWindowMenu();
  // Enter, Esc, F1 and the keys of the window menu, which every window of the platform has.
  bool PlatformKey(CKey key, unsigned modifiers);
  // The first row of the dialog's shortcut table that the key matches.
  bool ShortcutKey(CKey key, unsigned modifiers);
  // Sends the command of a window-menu entry as its key; says whether the window has it.
  bool MenuKey(UINT commandId);
  void SetMenuEntryEnabled(UINT commandId, bool enable);
  void SetMenuEntryChecked(UINT commandId, bool checked);
  void FinishIfEnding();
  void RepaintShownArea();

  CDialog& m_dialog;
  const DialogTemplate& m_layout;
  INativeWindow& m_native;
  CSize m_baseUnits{6, 13};
  std::map<int, std::unique_ptr<Control>> m_controls;
  int m_defaultButton = 0;
  int m_progressId = 0;
  // The window menu's own entries with their state, and the last entry appended to each
  // (sub)menu, by its text: the user-interface thread's.
  std::map<UINT, MenuEntry> m_menuEntries;
  std::map<std::string, UINT> m_lastEntryOf;
  // The dialog's shortcut table, taken when the window opens.
  std::span<const CShortcut> m_shortcuts;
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
