// A headless window and platform for tests: controls held as plain state, every request that a
// test may want to check recorded in order, modal answers scripted in advance, and jobs run
// either inline or on real threads.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/dialog.h"
#include "platform/dialog_template.h"
#include "platform/platform.h"
#include "platform/window_backend.h"

struct RecordedEvent {
  enum class Kind { Enable, Text, Check, ProgressRange, Invalidate, MessageBox, Focus, MenuEnable };
  Kind kind;
  int id = 0;
  int value = 0;
  std::string text;
};

struct RecordedControl {
  ControlTemplate layout;
  CRect rect;
  std::string text;
  bool enabled = true;
  int check = 0;
};

class CRecordingWindow : public IWindowBackend {
 public:
  explicit CRecordingWindow(const DialogTemplate& layout);
  ~CRecordingWindow() override;

  // Gives a control another pixel rectangle before the dialog opens (for other live sizes).
  void SetControlRect(int id, const CRect& rect);
  // Attaches the dialog and runs its initialisation, as the modal run starts.
  void Open(CDialog& dialog);
  // Clicks a control the way the user would: a check box flips first, then the command.
  void Click(int id);
  // Types into an edit field (no command follows).
  void Type(int id, std::string_view text);

  // Recording. Reserve first in tests that check nothing allocates.
  void Reserve(std::size_t events, std::size_t positions);
  void SetRecording(bool on) { m_recording = on; }
  void ClearRecords();
  std::vector<RecordedEvent> Events() const;
  std::vector<int> ProgressPositions() const;
  int InvalidateCount() const;
  std::vector<int> EnableSequence(bool enable) const;  // ids, in order

  // State.
  const RecordedControl& Control(int id) const;
  std::string Text(int id) const;
  bool Enabled(int id) const;
  int ProgressLower() const { return m_progressLower; }
  int ProgressUpper() const { return m_progressUpper; }
  int ProgressPos() const { return m_progressPos; }
  std::vector<std::string> SystemMenu() const { return m_systemMenu; }
  bool Ended() const { return m_ended; }
  int EndResult() const { return m_endResult; }
  int FocusedControl() const { return m_focus; }
  std::vector<std::string> MessageTexts() const;
  std::vector<std::string> MessageCaptions() const { return m_messageCaptions; }

  // Scripted answers.
  void AnswerColor(std::optional<COLORREF> answer) { m_colorAnswer = answer; }
  std::optional<COLORREF> LastColorInitial() const { return m_colorInitial; }
  void AnswerOpenFile(std::optional<std::string> answer) { m_fileAnswer = std::move(answer); }
  void AnswerSaveFile(std::optional<std::string> answer) { m_saveAnswer = std::move(answer); }
  // The name the last save dialog suggested.
  std::string LastSuggestedName() const { return m_suggestedName; }
  // Called for every read of a check box state, with the id and the stored state; its result
  // is what the reader sees (tests use it to stop Auto after some steps).
  void OnCheckRead(std::function<int(int id, int stored)> hook) { m_checkHook = std::move(hook); }
  void SetHasSystemMenu(bool has) { m_hasSystemMenu = has; }
  // Paints at once on every repaint request, on the requesting thread, as a paint message that
  // arrives at the worst moment would: while the requester may still hold what it drew.
  void PaintOnEveryRequest(bool on) { m_paintOnRequest = on; }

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
  std::string GetCaption() const override;
  void SetCaption(std::string_view caption) override;
  void SetIcon(HICON icon, bool big) override;
  bool IsIconic() const override { return false; }
  CSize GetClientSize() const override;
  void CreateProgress(int id, const CRect& rect) override;
  void SetProgressRange(int id, int lower, int upper) override;
  void SetProgressPos(int id, int pos) override;
  void Invalidate() override;
  void BlitToWindow(const CBitmap& source, const CRect& dest, CPoint srcOrigin) override;
  void DrawIcon(CPoint, HICON) override {}
  bool HasSystemMenu() const override { return m_hasSystemMenu; }
  void AppendSystemMenu(const CWindowMenuEntry& entry) override;
  void EnableSystemMenuItem(UINT commandId, bool enable) override;
  void CheckSystemMenuItem(UINT, bool) override {}
  void SetSystemMenuItemText(UINT, std::string_view) override {}
  bool IsSystemMenuItemEnabled(UINT commandId) const override;
  bool IsSystemMenuItemChecked(UINT) const override { return false; }
  void DefaultSysCommand(UINT, LPARAM) override {}
  int MessageBox(std::string_view text, std::string_view caption, UINT type) override;
  std::optional<COLORREF> ChooseColor(COLORREF initial) override;
  std::optional<std::string> GetOpenFileName() override;
  std::optional<std::string> GetSaveFileName(std::string_view suggestedName) override;
  void EndDialog(int result) override;
  void PostCommand(UINT id) override;
  // The commands posted so far and not yet run, oldest first; RunPosted runs them.
  std::vector<UINT> PostedCommands() const;
  void RunPosted();

  HICON BigIcon() const { return m_bigIcon; }
  CRect ProgressRect() const { return m_progressRect; }
  // The pixels of the last paint, as the screen would show them (window client coordinates).
  std::vector<COLORREF> m_screen;

 private:
  RecordedControl& At(int id);
  const RecordedControl& At(int id) const;
  void Record(RecordedEvent::Kind kind, int id, int value, std::string_view text = {});

  mutable std::mutex m_mutex;
  // Held through a click and its handler. A worker's enabling waits for it, as a real window
  // carries that request out on its user-interface thread between two handlers: otherwise a job
  // that sees Auto switched off could unlock the controls before the handler of that same
  // click has locked Auto, and leave it locked for good.
  std::recursive_mutex m_turn;
  const DialogTemplate& m_layout;
  CDialog* m_dialog = nullptr;
  std::map<int, RecordedControl> m_controls;
  std::vector<RecordedEvent> m_events;
  std::vector<int> m_positions;
  bool m_recording = true;
  int m_invalidates = 0;
  std::string m_caption;
  HICON m_bigIcon = nullptr;
  CRect m_progressRect;
  int m_progressLower = 0, m_progressUpper = 100, m_progressPos = 0;
  std::vector<std::string> m_systemMenu;
  std::map<UINT, bool> m_menuEnabled;
  bool m_hasSystemMenu = true;
  bool m_ended = false;
  int m_endResult = 0;
  int m_focus = 0;
  std::vector<std::string> m_messageCaptions;
  std::vector<UINT> m_posted;
  std::optional<COLORREF> m_colorAnswer;
  std::optional<COLORREF> m_colorInitial;
  std::optional<std::string> m_fileAnswer;
  std::optional<std::string> m_saveAnswer;
  std::string m_suggestedName;
  std::function<int(int, int)> m_checkHook;
  bool m_paintOnRequest = false;
};

class CRecordingPlatform : public IPlatform {
 public:
  enum class Threads { Inline, Real };
  explicit CRecordingPlatform(Threads threads = Threads::Inline);
  ~CRecordingPlatform() override;

  // Waits for every worker started on a real thread.
  void JoinWorkers();
  int ThreadsStarted() const { return m_started; }
  void FailThreadStarts(bool fail) { m_failStarts = fail; }
  std::vector<UINT> ModalRuns() const { return m_modalRuns; }
  // Runs in each modal dialog once it has opened, as the user would act in it; the run then
  // answers what the dialog ended with, or IDCANCEL when it is still open. Without a script a
  // modal run opens the dialog and answers IDOK.
  void ScriptModal(std::function<void(CRecordingWindow&)> script) {
    m_modalScript = std::move(script);
  }
  int HelpShown() const { return m_helpShown; }
  // What LoadBitmapFile answers.
  void SetImageLoader(std::function<CImageLoadResult(const std::string&, std::int64_t)> loader) {
    m_loader = std::move(loader);
  }

  INT_PTR RunModal(CDialog& dialog) override;
  bool BeginThread(AFX_THREADPROC proc, void* param, int priority) override;
  CImageLoadResult LoadBitmapFile(const std::string& path, std::int64_t maxPixels) override;
  void ShowHelp(const std::string&) override { ++m_helpShown; }

 private:
  Threads m_threads;
  std::mutex m_mutex;
  std::vector<std::thread> m_workers;
  int m_started = 0;
  bool m_failStarts = false;
  std::vector<UINT> m_modalRuns;
  std::function<void(CRecordingWindow&)> m_modalScript;
  int m_helpShown = 0;
  std::function<CImageLoadResult(const std::string&, std::int64_t)> m_loader;
};
