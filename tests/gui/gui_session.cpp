// The window-test session: the modal run with its script, the watchdog that ends a stuck run,
// and small helpers for driving and reading the main window's widgets.
#include "tests/gui/gui_session.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QThread>
#include <QtTest/QTest>

#include "core/cell_grid.h"

namespace {

// A whole session only runs this long when something is stuck. The longest session, two hundred
// loads of the largest picture, takes some twenty seconds on an idle machine and several times
// that while every core is busy with other work.
constexpr int SESSION_DEADLINE_MS = 240000;

// Ends every modal dialog above the main window, then the main window itself.
void EndEverything(CAutomatonDlg& dlg, QWidget* mainWindow) {
  // Rejecting a dialog uncovers the one it was opened over, so the loop works from the top down.
  // The bound of 16 stops it spinning on a dialog that stays modal after reject().
  for (int guard = 0; guard < 16; ++guard) {
    QWidget* modal = QApplication::activeModalWidget();
    auto* dialog = qobject_cast<QDialog*>(modal);
    if (modal == nullptr || modal == mainWindow || dialog == nullptr) break;
    dialog->reject();
  }
  dlg.CheckDlgButton(IDC_AUTO, BST_UNCHECKED);
  dlg.EndDialog(IDCANCEL);
}

}  // namespace

// The condition is tested before the clock, so one that already holds succeeds even with a
// deadline of 0. Between tests the event loop runs on this thread, so handlers may run inside the
// call.
bool WaitUntil(const std::function<bool()>& done, int deadlineMs) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > deadlineMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::usleep(200);
  }
  return true;
}

void ServeEventsFor(int ms) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::usleep(200);
  }
}

GuiSession::GuiSession() : m_dlg(std::make_unique<CAutomatonDlg>()) {}

GuiSession::~GuiSession() {
  m_platform.SetWindowObserver(nullptr);
}

// Blocks in DoModal() until the main window ends; the script runs inside that modal loop, and the
// dialog's result is returned.
INT_PTR GuiSession::Run(const std::function<void(CQtDialogWindow&)>& script) {
  // Holding the field lock through OnInitDialog keeps the first Reset job from drawing until
  // beforeShow has seen the window as its initialisation left it.
  bool holding = true;
  m_dlg->m_fieldLock.lock();
  bool first = true;
  m_platform.SetWindowObserver([&](CQtDialogWindow& window) {
    // Later windows reported during the run must neither replace m_window nor unlock the field
    // lock a second time.
    if (!first) return;
    first = false;
    m_window = &window;
    if (beforeShow) beforeShow(window);
    m_dlg->m_fieldLock.unlock();
    holding = false;
    // The zero timer puts the script off until the observer has returned and events are served;
    // the window as context drops the call if it is destroyed first.
    QTimer::singleShot(0, &window, [this, &window, &script] {
      EXPECT_TRUE(WaitIdle()) << "the first Reset never unlocked the controls";
      window.activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(&window, WAIT_DEADLINE_MS));
      script(window);
      // A script may close the window itself; if it did not, DoModal() would go on waiting.
      if (window.isVisible()) EndEverything(*m_dlg, &window);
    });
  });

  QTimer watchdog;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, [this] {
    ADD_FAILURE() << "the session did not end in time; closing it";
    if (m_window != nullptr) EndEverything(*m_dlg, m_window);
  });
  watchdog.start(SESSION_DEADLINE_MS);

  const INT_PTR result = m_dlg->DoModal();
  // Still held only when no window was ever reported, as the observer otherwise released it.
  if (holding) m_dlg->m_fieldLock.unlock();
  // The observer refers to locals of this call, so it must be gone before they are.
  m_platform.SetWindowObserver(nullptr);
  m_window = nullptr;
  return result;
}

QWidget* GuiSession::Control(int id) const {
  return m_window != nullptr ? m_window->ControlWidget(id) : nullptr;
}

// A missing control fails every cast, so it ends in the same test failure and empty string as one
// without text.
std::string GuiSession::Text(int id) const {
  QWidget* w = Control(id);
  if (auto* label = dynamic_cast<QLabel*>(w)) return label->text().toStdString();
  if (auto* edit = dynamic_cast<QLineEdit*>(w)) return edit->text().toStdString();
  if (auto* button = dynamic_cast<QAbstractButton*>(w)) return button->text().toStdString();
  ADD_FAILURE() << "control " << id << " has no text";
  return {};
}

void GuiSession::Click(int id) const {
  auto* button = ControlAs<QAbstractButton>(id);
  ASSERT_NE(button, nullptr) << "control " << id << " is not a button";
  button->click();
}

void GuiSession::Type(int id, const std::string& text) const {
  auto* edit = ControlAs<QLineEdit>(id);
  ASSERT_NE(edit, nullptr) << "control " << id << " is not an edit field";
  // Clearing first makes the typed text replace the old; the keys then pass through the field's
  // own input handling.
  edit->setFocus(Qt::MouseFocusReason);
  edit->clear();
  QTest::keyClicks(edit, QString::fromStdString(text));
}

bool GuiSession::Idle() const {
  for (int id : COMMAND_CONTROLS) {
    const QWidget* w = Control(id);
    if (w == nullptr || !w->isEnabled()) return false;
  }
  return true;
}

QImage GuiSession::Grab() const {
  return m_window->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

int GenerationLabel(const GuiSession& s) {
  bool ok = false;
  // "12" gives 12; an empty or non-numeric label gives -1.
  const int n = QString::fromStdString(s.Text(IDC_GENERATION)).toInt(&ok);
  return ok ? n : -1;
}

namespace {

QAction* ActionIn(const QMenu& menu, const QString& text) {
  for (QAction* action : menu.actions()) {
    if (action->text() == text) return action;
    if (action->menu() != nullptr) {
      if (QAction* inside = ActionIn(*action->menu(), text)) return inside;
    }
  }
  return nullptr;
}

}  // namespace

QAction* SystemMenuAction(const CQtDialogWindow& window, const QString& text) {
  return ActionIn(*window.SystemMenu(), text);
}

void PressKey(QWidget* target, Qt::Key key) {
  ASSERT_NE(target, nullptr) << "no widget to take the key";
  QTest::keyClick(target, key);
}

COLORREF CellAt(const QImage& image, int x, int y) {
  const QRgb p = image.pixel(x, y);
  // QRgb keeps red in the high colour byte, COLORREF in the lowest: 0xFFFF8000 becomes 0x000080FF.
  return RGB(static_cast<std::uint8_t>(qRed(p)), static_cast<std::uint8_t>(qGreen(p)),
             static_cast<std::uint8_t>(qBlue(p)));
}
