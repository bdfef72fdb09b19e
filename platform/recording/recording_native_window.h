// CRecordingNativeWindow: a headless driver of the window core for tests. It owns the core of one
// dialog and carries out the core's primitives on plain state, records in order what the core
// and the dialog ask of it, answers the system's dialogs from a script and takes input as a user
// gives it. The thread that made it stands for the user-interface thread: a worker's request
// waits until that thread serves the window's wake-ups, as a real window's event loop would.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/native_window.h"
#include "platform/request_tap.h"
#include "platform/window_core.h"

struct RecordedEvent {
  enum class Kind {
    Enable,
    Text,
    Check,
    ProgressRange,
    Invalidate,
    MessageBox,
    Focus,
    MenuEnable,
    FieldMenu
  };
  Kind kind;
  int id = 0;
  int value = 0;
  std::string text;
};

class CRecordingNativeWindow : public INativeWindow, private IRequestTap {
 public:
  // The layout is copied, so it may be a temporary; baseUnits is the dialog unit's size in
  // pixels, the standard metrics unless a test lays the window out in pixels.
  CRecordingNativeWindow(CDialog& dialog, const DialogTemplate& layout,
                         CSize baseUnits = CSize{6, 13});
  ~CRecordingNativeWindow() override;
  CRecordingNativeWindow(const CRecordingNativeWindow&) = delete;
  CRecordingNativeWindow& operator=(const CRecordingNativeWindow&) = delete;

  CWindowCore& Core() { return m_core; }
  // Creates the controls the core lists and opens the core, as a modal run opens its window.
  void Open();

  // Input, as the user gives it, without moving the keyboard. A click reaches the core whether
  // or not the control is enabled; a push-like check box that is enabled turns over first, as
  // the system's does.
  void Click(int id);
  // Types into an edit field (no command follows).
  void Type(int id, std::string_view text);
  // Chooses an entry of the window menu.
  void ChooseMenuEntry(UINT commandId) { m_core.OnSystemCommand(commandId, 0); }
  // The user puts the keyboard on a control, or with NO_FOCUS on the window itself.
  void MoveFocus(int id) { m_focus = id; }
  // A paint message: the core paints the window now.
  void Paint() { m_core.OnPaint(); }

  // The user-interface thread's events: the wake-ups posted so far (workers' requests and a
  // posted command) and a round of the pump while its timer runs.
  void ServeWakes();
  void ServeTimer();

  // Recording, in order: what the core asks of the window (enabling, checks, focus, the menu,
  // message boxes) and, through the core's tap, the texts, progress and repaints as the dialog
  // asked for them, also on a worker's thread, before the core shows the latest. Switched off,
  // the core runs with no tap, as on a real layer.
  void SetRecording(bool on);
  void ClearRecords();
  std::vector<RecordedEvent> Events() const { return Copy(m_events); }
  std::vector<int> ProgressPositions() const { return Copy(m_positions); }
  int InvalidateCount() const { return Copy(m_invalidates); }
  std::vector<int> EnableSequence(bool enable) const;  // ids, in order
  std::vector<std::string> MessageTexts() const;
  std::vector<std::string> MessageCaptions() const { return Copy(m_messageCaptions); }
  // The commands posted since the wake-ups were last served, oldest first.
  std::vector<UINT> PostedCommands() const { return Copy(m_posted); }
  // The progress bar's range as the dialog last asked for it.
  int ProgressLower() const { return Copy(m_progressLower); }
  int ProgressUpper() const { return Copy(m_progressUpper); }

  // State, as the window shows it.
  std::string Text(int id) const { return At(id).text; }
  bool Enabled(int id) const { return At(id).enabled; }
  bool Checked(int id) const { return At(id).checked; }
  // The window menu's entries as the core made them, and their texts alone.
  const std::vector<CPlannedMenuEntry>& Menu() const { return m_menu; }
  std::vector<std::string> SystemMenu() const;
  bool MenuEntryEnabled(UINT commandId) const;
  // The check and radio marks the core has put, by command.
  const std::map<UINT, bool>& MenuMarks() const { return m_menuChecked; }
  // Whether the window has a window menu at all, as the system tells.
  void SetHasSystemMenu(bool has) { m_hasSystemMenu = has; }
  bool TimerRunning() const { return m_timer; }
  int Wakes() const { return m_wakes.load(); }
  bool Hidden() const { return m_hidden; }
  bool Ended() const { return m_ended.has_value(); }
  int EndResult() const { return m_ended.value_or(0); }
  // The pixels the paints have shown, as cell colours, in rows of the client area's width.
  const std::vector<COLORREF>& Screen() const { return m_screen; }

  // Scripted answers of the system's dialogs.
  void AnswerColor(std::optional<COLORREF> answer) { m_colorAnswer = answer; }
  std::optional<COLORREF> LastColorInitial() const { return m_colorInitial; }
  void AnswerOpenFile(std::optional<std::string> answer) { m_fileAnswer = std::move(answer); }
  // The names of the types the last open dialog listed.
  std::vector<std::string> LastOpenTypes() const { return m_openTypes; }
  // The save dialog's answer: the path taken, or none for a cancel, and the index of the type
  // chosen in its list.
  void AnswerSaveFile(std::optional<std::string> path, std::size_t type = 0) {
    m_saveAnswer =
        path ? std::optional<CFileChoice>(CFileChoice{std::move(*path), type}) : std::nullopt;
  }
  // The name the last save dialog suggested, and the names of the types it listed.
  std::string LastSuggestedName() const { return m_suggestedName; }
  std::vector<std::string> LastOfferedTypes() const { return m_offeredTypes; }
  // Called for every read of a check box state, on the reading thread, with the id and the state
  // the core holds; its result is what the reader sees (tests use it to stop Auto after some
  // steps). Set while no worker runs.
  void OnCheckRead(std::function<int(int id, int state)> hook) {
    m_core.SetCheckReadHook(std::move(hook));
  }
  // Paints at once whenever the core asks for a repaint, as a paint message that arrives at the
  // worst moment would: while the requester may still hold what it drew.
  void PaintOnEveryRequest(bool on) { m_paintOnRequest = on; }

  // INativeWindow.
  void SetText(int id, std::string_view text) override { Mutable(id).text = text; }
  std::string GetText(int id) const override { return Text(id); }
  void SetEnabled(int id, bool enable) override;
  bool IsEnabled(int id) const override { return Enabled(id); }
  void SetChecked(int id, bool checked) override;
  void CreateProgress(int id, const CRect&) override { m_controls[id] = Control{}; }
  void ShowProgress(int, int) override {}
  int FocusedControl() const override { return m_focus; }
  void GiveFocus(int id, bool selectAll) override;
  void FocusWindow() override { m_focus = NO_FOCUS; }
  void PostWake() override;
  bool StartTimer() override { return m_timer = true; }
  void StopTimer() override { m_timer = false; }
  void Invalidate(const CRect*) override;
  void ShowFrame(const std::uint32_t* pixels, int width, int height, const CRect& dest) override;
  void DrawIcon(CPoint, HICON) override {}
  std::string GetCaption() const override { return m_caption; }
  void SetCaption(std::string_view caption) override { m_caption = caption; }
  void SetIcon(HICON, bool) override {}
  bool IsIconic() const override { return false; }
  bool HasSystemMenu() const override { return m_hasSystemMenu; }
  void AppendSystemMenu(const CPlannedMenuEntry& entry) override;
  void EnableSystemMenuItem(UINT commandId, bool enable) override;
  void CheckSystemMenuItem(UINT commandId, bool checked) override;
  void SetSystemMenuItemText(UINT commandId, std::string_view text) override;
  void CheckSystemMenuRadioItem(UINT first, UINT last, UINT chosen) override;
  void OpenFieldMenu(int id) override { Record(RecordedEvent::Kind::FieldMenu, id, 0); }
  void DefaultSysCommand(UINT, LPARAM) override {}
  int MessageBox(std::string_view text, std::string_view caption, UINT type) override;
  std::optional<COLORREF> ChooseColor(COLORREF initial) override;
  std::optional<std::string> GetOpenFileName(std::span<const COpenFileType> types) override;
  std::optional<CFileChoice> GetSaveFileName(std::string_view suggestedName,
                                             std::span<const CFileType> types) override;
  // Drops: whether the window shows the user that it takes them now, and a drop as the user
  // makes it, which reaches the core whether or not the window takes it.
  void AcceptDrops(bool accept) override { m_acceptsDrops = accept; }
  // The scripted system dialogs answer at once, so none is ever up over this window.
  bool BlockedByModal() const override { return false; }
  bool TakesDrops() const { return m_acceptsDrops; }
  void Drop(const std::vector<CDroppedItem>& items) { m_core.OnDrop(items); }
  void Hide() override { m_hidden = true; }
  void EndModal(int result) override { m_ended = result; }
  CClipboardContent ReadClipboard(std::int64_t maxBytes) override;
  std::optional<std::string> PutPictureOnClipboard(const CLoadedImage& picture) override;

  // The clipboard as a test sets it: a picture's size is its bytes' unless the test gives one.
  void SetClipboard(CClipboardContent content) { m_clipboard = std::move(content); }
  // The pictures put on the clipboard, oldest first; with a reason, the next ones are refused.
  const std::vector<CLoadedImage>& ClipboardPictures() const { return m_clipboardPictures; }
  void RefuseClipboardPictures(std::optional<std::string> reason) {
    m_clipboardRefusal = std::move(reason);
  }

 private:
  struct Control {
    std::string text;
    bool enabled = true;
    bool checked = false;
    bool flipsOnClick = false;
  };

  const Control& At(int id) const;
  Control& Mutable(int id);
  // A record, read under the records' lock.
  template <class T>
  T Copy(const T& record) const {
    std::scoped_lock lock(m_mutex);
    return record;
  }
  void Record(RecordedEvent::Kind kind, int id, int value, std::string_view text = {});
  void RecordLocked(RecordedEvent::Kind kind, int id, int value, std::string_view text = {});

  // IRequestTap, on any thread.
  void TextRequested(int id, std::string_view text) override;
  void ProgressRangeRequested(int lower, int upper) override;
  void ProgressPosRequested(int pos) override;
  void RepaintRequested() override;
  void CommandPosted(UINT id) override;

  // The layout's copy, which the core reads.
  std::vector<ControlTemplate> m_layoutControls;
  DialogTemplate m_layout;
  CWindowCore m_core;

  // The window's state: the user-interface thread's.
  std::map<int, Control> m_controls;
  int m_focus = NO_FOCUS;
  bool m_timer = false;
  bool m_hidden = false;
  std::optional<int> m_ended;
  std::string m_caption;
  bool m_hasSystemMenu = true;
  std::vector<CPlannedMenuEntry> m_menu;
  std::map<UINT, bool> m_menuEnabled;
  std::map<UINT, bool> m_menuChecked;
  std::vector<COLORREF> m_screen;
  bool m_paintOnRequest = false;
  std::optional<COLORREF> m_colorAnswer;
  std::optional<COLORREF> m_colorInitial;
  std::optional<std::string> m_fileAnswer;
  std::optional<CFileChoice> m_saveAnswer;
  std::string m_suggestedName;
  std::vector<std::string> m_offeredTypes;
  std::vector<std::string> m_openTypes;
  CClipboardContent m_clipboard;
  std::vector<CLoadedImage> m_clipboardPictures;
  std::optional<std::string> m_clipboardRefusal;
  bool m_acceptsDrops = false;

  // Wake-ups come from any thread: how many were posted, and whether one waits to be served.
  std::atomic<int> m_wakes{0};
  std::atomic<bool> m_wakePending{false};

  // The records, which workers' requests add to on their own threads.
  mutable std::mutex m_mutex;
  std::atomic<bool> m_recording{true};
  std::vector<RecordedEvent> m_events;
  std::vector<int> m_positions;
  int m_invalidates = 0;
  std::vector<std::string> m_messageCaptions;
  std::vector<UINT> m_posted;
  int m_progressLower = 0, m_progressUpper = 100;
};
