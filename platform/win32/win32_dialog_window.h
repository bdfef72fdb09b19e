// CWin32DialogWindow: one dialog of ours as a real Win32 dialog, built by the system from an
// in-memory template of our layout. It routes commands, system commands, help, pointer
// messages and paints to the CDialog, and carries out requests from worker threads: progress,
// texts and repaints are published and shown by a display-rate pump timer, so a worker is never
// held up by them; enabling and check changes are handed to this thread through CUiCall, woken
// by a posted message, and check states are mirrored so a worker reads them at once. The pump
// runs only while a job runs or just after this thread redrew; an idle window has no timer.
#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/dialog.h"
#include "platform/dialog_template.h"
#include "platform/published_state.h"
#include "platform/ui_call.h"
#include "platform/win32/win32_api.h"
#include "platform/window_backend.h"

class CWin32DialogWindow : public IWindowBackend {
 public:
  CWin32DialogWindow(CDialog& dialog, const DialogTemplate& layout);
  ~CWin32DialogWindow() override;

  // Runs the dialog modally over owner (null for the main window); returns its result once it
  // has ended. The window is destroyed only when no job it started is still running.
  INT_PTR Run(HWND owner);
  HWND Hwnd() const { return m_hwnd; }
  void SetJobQuery(std::function<bool()> jobsRunning) { m_jobsRunning = std::move(jobsRunning); }
  void SetInitObserver(std::function<void(CWin32DialogWindow&)> observer) {
    m_observer = std::move(observer);
  }
  // The longest path, in UTF-16 units with the terminating NUL, that the file-open dialog
  // takes; a longer choice is refused with a message. Tests make it short.
  void SetFileNameCapacity(std::size_t units) { m_fileNameCapacity = units; }
  // Something was published (a job has started, or this thread redrew): the pump shows it.
  void StartPump();
  void ApplyPending();
  bool IsUiThread() const { return m_uiCall.IsUiThread(); }

  // IWindowBackend.
  void EnableControl(int id, bool enable) override;
  void EnableControls(std::span<const int> ids, bool enable) override;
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
  bool IsIconic() const override;
  CSize GetClientSize() const override;
  void CreateProgress(int id, const CRect& rect) override;
  void SetProgressRange(int id, int lower, int upper) override;
  void SetProgressPos(int id, int pos) override;
  void Invalidate() override;
  void BlitToWindow(const CBitmap& source, const CRect& dest, CPoint srcOrigin) override;
  void DrawIcon(CPoint p, HICON icon) override;
  bool HasSystemMenu() const override { return true; }
  void AppendSystemMenu(UINT commandId, std::string_view text) override;
  void DefaultSysCommand(UINT nID, LPARAM lParam) override;
  int MessageBox(std::string_view text, std::string_view caption, UINT type) override;
  std::optional<COLORREF> ChooseColor(COLORREF initial) override;
  std::optional<std::string> GetOpenFileName() override;
  void EndDialog(int result) override;

 private:
  struct Control {
    int id = 0;
    ControlKind kind = ControlKind::StaticText;
    std::atomic<int> check{0};
  };

  static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK ControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                      UINT_PTR id, DWORD_PTR self);
  INT_PTR Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void InitDialog();
  void CentreOverOwner();
  void KeepMinimizeEntry();
  void OnCommandMessage(WPARAM wParam, LPARAM lParam);
  void OnPaintMessage();
  // p in the client's real pixels; the window hears it at the standard scale.
  void ReportPointer(UINT message, CPoint p);
  // The display's scale: real pixels from standard ones and back, and the system's
  // conversion of dialog units at the standard 96 dots per inch.
  void MeasureScale();
  void ScaleStandardLayout();
  bool Scaled() const { return m_dpi != STANDARD_DPI; }
  int ToReal(int v) const { return ::MulDiv(v, m_dpi, STANDARD_DPI); }
  CRect ToReal(const CRect& r) const {
    return CRect{ToReal(r.left), ToReal(r.top), ToReal(r.right), ToReal(r.bottom)};
  }
  CRect StandardRect(const ControlTemplate& c) const;
  CSize RealClientSize() const;
  bool ReachesWindow(CPoint p) const;
  void SetEnabled(int id, bool enable);
  bool FocusIsParked() const;
  void Pump();
  void FinishIfEnding();
  void RepaintShownArea();
  Control* Find(int id) const;
  HWND Item(int id) const;
  WIN_HICON SystemIcon(HICON icon, bool big);

  static constexpr int STANDARD_DPI = 96;

  CDialog& m_dialog;
  const DialogTemplate& m_layout;
  HWND m_hwnd = nullptr;
  std::map<int, std::unique_ptr<Control>> m_controls;
  HWND m_progress = nullptr;
  int m_progressId = 0;
  // Where the dialog asked for the progress bar, at the standard scale.
  CRect m_progressRect;
  // The display's dots per inch, and the dialog font's base units at 96 of them: on a denser
  // display the window keeps the layout, the live size and the pointer mapping of the standard
  // scale, and only the picture is shown larger.
  int m_dpi = STANDARD_DPI;
  int m_standardBaseX = 0, m_standardBaseY = 0;
  std::function<bool()> m_jobsRunning;
  std::function<void(CWin32DialogWindow&)> m_observer;
  CUiCall m_uiCall;
  bool m_pumping = false;
  bool m_ending = false;
  int m_result = 0;
  int m_initialFocus = 0;
  // Where the focus went when the control that had it was locked.
  HWND m_parkedFocus = nullptr;
  HDC m_paintDc = nullptr;
  // The picture in the screen's pixel order (blue in the low byte), and where it was shown.
  std::vector<std::uint32_t> m_stage;
  CRect m_shownArea;
  std::map<std::pair<HICON, bool>, WIN_HICON> m_icons;
  // As long as the system's longest path.
  std::size_t m_fileNameCapacity = 32768;

  // Progress, label texts and repaint requests that workers publish and the pump shows.
  CPublishedState m_published;
};
