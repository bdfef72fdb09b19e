// CQtDialogWindow: one dialog of ours shown as a Qt dialog. It builds the controls from a
// layout, routes clicks, keys, pointer events and paints to the CDialog, and carries out
// requests from worker threads: progress, texts and repaints are published and shown by a
// display-rate pump, so a worker is never held up by them; enabling waits for the
// user-interface thread, and check states are mirrored so a worker reads them at once. The pump
// runs only while a job runs; an idle window has no timer of its own.
#pragma once

#include <QDialog>
#include <QTimer>

#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "platform/dialog.h"
#include "platform/dialog_template.h"
#include "platform/published_state.h"
#include "platform/ui_call.h"
#include "platform/window_backend.h"

class QMenu;
class QSocketNotifier;
class QPainter;
class QProgressBar;
class QWidget;

class CQtDialogWindow : public QDialog, public IWindowBackend {
 public:
  CQtDialogWindow(CDialog& dialog, const DialogTemplate& layout, QWidget* owner);
  ~CQtDialogWindow() override;

  // Places the window centred over its owner, or on the screen when it has none, and gives
  // the focus to the first tab stop.
  void PrepareToShow(bool focusFirstTabStop);
  // Shows everything published by workers now (also run by the pump).
  void ApplyPending();
  // Something was published (a job of this window has started, or a handler redrew): the pump
  // shows it, and goes on while a job runs, as the query tells.
  void StartPump();
  void SetJobQuery(std::function<bool()> jobsRunning) { m_jobsRunning = std::move(jobsRunning); }
  bool PumpRunning() const { return m_pump.isActive(); }
  QWidget* ControlWidget(int id) const;
  QMenu* SystemMenu() const { return m_systemMenu.get(); }
  bool IsUiThread() const;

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

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Control {
    int id = 0;
    ControlKind kind = ControlKind::StaticText;
    QWidget* widget = nullptr;
    std::atomic<int> check{0};
  };

  void BuildControls();
  // On the user-interface thread: one control's new state, with the focus it may be due.
  void SetEnabled(int id, bool enable);
  void Pump();
  // Any thread: asks this thread to serve the waiting request.
  void Wake();
  void ApplyFont();
  Control* Find(int id) const;
  // True when the main window should see this pointer event: inside the client area and not
  // over a button, an edit field or the progress bar.
  bool ReachesWindow(QPoint p) const;
  void ReportPointer(const QMouseEvent& event, QPoint p);
  void RepaintShownArea();
  void RunCommand(int id);

  CDialog& m_dialog;
  const DialogTemplate& m_layout;
  std::map<int, std::unique_ptr<Control>> m_controls;
  int m_defaultButton = 0;
  QProgressBar* m_progress = nullptr;
  std::unique_ptr<QMenu> m_systemMenu;
  QTimer m_pump;
  std::function<bool()> m_jobsRunning;
  // Workers' requests that wait for the user-interface thread, and what wakes it for them.
  int m_wakeFd = -1;
  std::unique_ptr<QSocketNotifier> m_wakeNotifier;
  CUiCall m_uiCall;
  QPainter* m_painter = nullptr;
  // The picture in the screen's own pixel order, and where it was last shown.
  QImage m_stage;
  QRect m_shownArea;
  bool m_ending = false;
  // The first tab stop, when it was disabled as the window opened and is due the focus.
  int m_initialFocus = 0;

  // Progress, label texts and repaint requests that workers publish and the pump shows.
  CPublishedState m_published;
};
