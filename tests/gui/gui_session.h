// GuiSession: one main window run modally on the real Qt platform, driven from inside its modal
// loop by a test script. Every wait here has a deadline, and whatever a script leaves open is
// closed afterwards, so a failing test reports and ends instead of hanging.
#pragma once

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/qt/qt_dialog_window.h"
#include "platform/qt/qt_platform.h"
#include "shell/automaton_dlg.h"
#include "shell/resource_ids.h"
#include "tests/support/window_state.h"
#include "tests/window/window_driver.h"

// Calls open(), which shows a modal dialog and returns when it has ended, and hands that dialog
// to handle() once it is the active modal widget; handle() must end it. Returns false when no
// such dialog came up. A dialog that handle() leaves open is rejected at the deadline.
template <class Dialog>
bool WithModal(const std::function<void()>& open, const std::function<void(Dialog&)>& handle);

class GuiSession {
 public:
  GuiSession();
  ~GuiSession();

  // Runs the main window modally. beforeShow (if set) runs when OnInitDialog has finished and
  // before the window is shown, while the session keeps the first Reset from drawing; script
  // runs once the window is up, active and the first Reset has finished. A window the script
  // leaves open is closed. Returns DoModal's result.
  INT_PTR Run(const std::function<void(CQtDialogWindow&)>& script);

  std::function<void(CQtDialogWindow&)> beforeShow;

  CAutomatonDlg& Dlg() { return *m_dlg; }
  // The generation count, read under the field lock, so also while a job runs.
  std::int64_t Generation() const {
    std::scoped_lock lock(m_dlg->m_fieldLock);
    return m_dlg->m_generation;
  }
  const CAutomatonDlg& Dlg() const { return *m_dlg; }
  CQtPlatform& Platform() { return m_platform; }
  CQtDialogWindow* Window() const { return m_window; }

  // The main window's widgets, while it runs.
  QWidget* Control(int id) const;
  template <class W>
  W* ControlAs(int id) const {
    return dynamic_cast<W*>(Control(id));
  }
  std::string Text(int id) const;
  // Clicks a push button or the Auto check box as the user would.
  void Click(int id) const;
  // Replaces an edit field's text by typing it.
  void Type(int id, const std::string& text) const;

  // No job runs: all eleven command controls are enabled.
  bool Idle() const;
  bool WaitIdle() const {
    return WaitUntil([this] { return Idle(); });
  }

  // The whole window as it paints itself now, in client coordinates.
  QImage Grab() const;

 private:
  std::unique_ptr<CAutomatonDlg> m_dlg;
  // Joins any worker before the window object above goes.
  CQtPlatform m_platform;
  CQtDialogWindow* m_window = nullptr;
};

// The number the generation label shows, or -1 when it shows no number.
int GenerationLabel(const GuiSession& s);
// The system-menu entry with this text, also one in a submenu, or null.
QAction* SystemMenuAction(const CQtDialogWindow& window, const QString& text);
// Sends a key press and release to the widget, as the keyboard would.
void PressKey(QWidget* target, Qt::Key key);

// A grabbed pixel as a cell colour.
COLORREF CellAt(const QImage& image, int x, int y);

template <class Dialog>
bool WithModal(const std::function<void()>& open, const std::function<void(Dialog&)>& handle) {
  QWidget* const below = QApplication::activeModalWidget();
  bool handled = false;
  QWidget* seen = nullptr;
  QElapsedTimer clock;
  clock.start();
  QTimer poll;
  poll.setInterval(5);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!handled) {
      if (auto* dialog = dynamic_cast<Dialog*>(modal); dialog != nullptr && modal != below) {
        handled = true;
        seen = modal;
        clock.restart();
        handle(*dialog);
      } else if (clock.elapsed() > WAIT_DEADLINE_MS) {
        poll.stop();
      }
    } else if (clock.elapsed() > WAIT_DEADLINE_MS && modal == seen) {
      ADD_FAILURE() << "a modal dialog was left open";
      if (auto* dialog = qobject_cast<QDialog*>(seen)) dialog->reject();
    }
  });
  poll.start();
  open();
  poll.stop();
  return handled;
}
