// CQtDialogWindow: one dialog of ours shown as a Qt dialog, a driver of the window core. It
// creates the widgets the core lists, carries out the core's primitives with them and reports
// Qt's raw input to the core: keys before any widget acts on them, and pointer events with the
// control under the point, also those a pressed control captures.
#pragma once

#include <QDialog>
#include <QDropEvent>
#include <QImage>
#include <QTimer>

#include <map>
#include <memory>
#include <string>

#include "platform/native_window.h"
#include "platform/qt/wake_counter.h"
#include "platform/window_core.h"

class QAction;
class QActionGroup;
class QMenu;
class QMouseEvent;
class QPainter;
class QSocketNotifier;

class CQtDialogWindow : public QDialog, public INativeWindow {
 public:
  CQtDialogWindow(CDialog& dialog, const DialogTemplate& layout, CQtDialogWindow* owner);
  ~CQtDialogWindow() override;

  CWindowCore& Core() { return m_core; }
  // Centres the window over its owner (or on the screen), opens the core and runs the window
  // modally; returns its result.
  int RunModal();
  bool PumpRunning() const { return m_core.PumpRunning(); }
  QWidget* ControlWidget(int id) const;
  QMenu* SystemMenu() const { return m_systemMenu.get(); }
  CRect GetControlRect(int id) const { return m_core.GetControlRect(id); }

  // INativeWindow.
  void SetText(int id, std::string_view text) override;
  std::string GetText(int id) const override;
  void SetEnabled(int id, bool enable) override;
  bool IsEnabled(int id) const override;
  void SetChecked(int id, bool checked) override;
  void CreateProgress(int id, const CRect& rect) override;
  void ShowProgress(int upper, int pos) override;
  int FocusedControl() const override;
  void GiveFocus(int id, bool selectAll) override;
  void FocusWindow() override {}
  void PostWake() override;
  bool StartTimer() override;
  void StopTimer() override { m_pump.stop(); }
  void Invalidate(const CRect* area) override;
  void ShowFrame(const std::uint32_t* pixels, int width, int height, const CRect& dest) override;
  void DrawIcon(CPoint p, HICON icon) override;
  std::string GetCaption() const override { return windowTitle().toStdString(); }
  void SetCaption(std::string_view caption) override;
  void SetIcon(HICON icon, bool big) override;
  bool IsIconic() const override { return isMinimized(); }
  bool HasSystemMenu() const override { return m_systemMenu != nullptr; }
  void AppendSystemMenu(const CPlannedMenuEntry& entry) override;
  void EnableSystemMenuItem(UINT commandId, bool enable) override;
  void CheckSystemMenuItem(UINT commandId, bool checked) override;
  void SetSystemMenuItemText(UINT commandId, std::string_view text) override;
  void CheckSystemMenuRadioItem(UINT first, UINT last, UINT chosen) override;
  void OpenFieldMenu(int id) override;
  void DefaultSysCommand(UINT nID, LPARAM lParam) override;
  int MessageBox(std::string_view text, std::string_view caption, UINT type) override;
  std::optional<COLORREF> ChooseColor(COLORREF initial) override;
  std::optional<std::string> GetOpenFileName(std::span<const COpenFileType> types) override;
  std::optional<CFileChoice> GetSaveFileName(std::string_view name,
                                             std::span<const CFileType> types) override;
  void AcceptDrops(bool accept) override { setAcceptDrops(accept); }
  bool BlockedByModal() const override;
  void Hide() override { hide(); }
  void EndModal(int result) override { done(result); }
  CClipboardContent ReadClipboard(std::int64_t maxBytes) override;
  std::optional<std::string> PutPictureOnClipboard(const CLoadedImage& picture) override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override { m_core.OnCommandRequest(IDCANCEL); }
  bool eventFilter(QObject* watched, QEvent* event) override;
  // A drag of file addresses is taken over the whole window while the core takes drops; the
  // items reach the core after the drop has been answered, so the program it came from is not
  // kept waiting by a message the drop brings up.
  void dragEnterEvent(QDragEnterEvent* event) override { TakeDrag(*event); }
  void dragMoveEvent(QDragMoveEvent* event) override { TakeDrag(*event); }
  void dropEvent(QDropEvent* event) override;

 private:
  void BuildControls();
  void ApplyFont();
  int IdOf(const QWidget* w) const;
  QAction* MenuAction(UINT commandId) const;
  void ReportPointer(const QMouseEvent& event, QPoint p);
  bool TakeDrag(QDropEvent& event);

  CWindowCore m_core;
  std::map<int, QWidget*> m_widgets;
  std::unique_ptr<QMenu> m_systemMenu;
  // The window menu's submenus by their texts, its entries by their commands, and its radio
  // groups by their first entries; all owned by the menu or the window.
  std::map<std::string, QMenu*> m_submenus;
  std::map<UINT, QAction*> m_menuActions;
  std::map<UINT, QActionGroup*> m_radioGroups;
  QTimer m_pump;
  // Workers' requests wake this thread through an event counter.
  CWakeCounter m_wake;
  std::unique_ptr<QSocketNotifier> m_wakeNotifier;
  QPainter* m_painter = nullptr;
};
