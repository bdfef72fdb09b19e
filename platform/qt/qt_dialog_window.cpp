// The Qt dialog behind each of our dialogs.
#include "platform/qt/qt_dialog_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSocketNotifier>
#include <QThread>

#include <sys/eventfd.h>
#include <unistd.h>

#include "platform/gdi.h"
#include "platform/qt/qt_pixels.h"

namespace {

// How often the pump shows what workers published: about the display's rate.
constexpr int PUMP_INTERVAL_MS = 15;

QRect ToQRect(const CRect& r) {
  return QRect(r.left, r.top, r.Width(), r.Height());
}
QString ToQString(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

bool IsPointerBlocker(const QWidget* w) {
  for (; w != nullptr; w = w->parentWidget()) {
    if (qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
        qobject_cast<const QProgressBar*>(w)) {
      return true;
    }
  }
  return false;
}

// Names the type of a listed file and picks its icon from its name alone. Qt's own provider
// reads a file whose name does not tell its type, and a read of a listed file can wait for
// ever (/proc/kmsg, a FIFO, a device), which would hold the window with it.
class CNameOnlyIconProvider : public QFileIconProvider {
 public:
  QIcon icon(const QFileInfo& info) const override {
    return QFileIconProvider::icon(info.isDir() ? Folder : File);
  }
  QString type(const QFileInfo& info) const override {
    if (info.isDir()) return QStringLiteral("Folder");
    const QMimeType mime = m_mimes.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    return mime.isDefault() ? QStringLiteral("File") : mime.comment();
  }

 private:
  QMimeDatabase m_mimes;
};

}  // namespace

CQtDialogWindow::CQtDialogWindow(CDialog& dialog, const DialogTemplate& layout, QWidget* owner)
    // A window with no owner is the program's main window: a top-level window of its own, with
    // its own taskbar entry. Qt makes every dialog transient for something (its owner, or the
    // application's hidden leader window when it has none), and taskbars skip transient
    // windows. The dialogs it owns stay transient for it.
    : QDialog(owner, (owner != nullptr ? Qt::Dialog : Qt::Window) | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                         Qt::CustomizeWindowHint),
      m_dialog(dialog),
      m_layout(layout),
      m_wakeFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      m_uiCall([this] { Wake(); }) {
  setWindowTitle(QString::fromUtf8(layout.caption));
  const CSize client = DialogClientSizePixels(layout);
  setFixedSize(client.cx, client.cy);
  setMouseTracking(true);
  // Sees the pointer events of this window's controls; see eventFilter.
  qApp->installEventFilter(this);
  setAttribute(Qt::WA_OpaquePaintEvent, false);
  ApplyFont();
  BuildControls();

  m_systemMenu = std::make_unique<QMenu>(this);
  QAction* close = m_systemMenu->addAction(QStringLiteral("&Close"));
  connect(close, &QAction::triggered, this, [this] { m_dialog.OnSysCommand(SC_CLOSE, 0); });
  auto* keyMenu = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), this);
  connect(keyMenu, &QShortcut::activated, this, [this] { m_dialog.OnSysCommand(SC_KEYMENU, ' '); });
  auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(help, &QShortcut::activated, this, [this] { m_dialog.OnCommand(ID_HELP); });

  // A worker's request wakes this thread through an event counter: nothing is allocated on the
  // worker's side, and the counter's write and read order the two threads as the thread
  // sanitiser sees them, which a posted Qt event would not.
  m_wakeNotifier = std::make_unique<QSocketNotifier>(m_wakeFd, QSocketNotifier::Read, this);
  connect(m_wakeNotifier.get(), &QSocketNotifier::activated, this, [this] {
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t got = ::read(m_wakeFd, &count, sizeof count);
    m_uiCall.Serve();
  });
  m_pump.setInterval(PUMP_INTERVAL_MS);
  connect(&m_pump, &QTimer::timeout, this, &CQtDialogWindow::Pump);
}

CQtDialogWindow::~CQtDialogWindow() {
  m_pump.stop();
  m_wakeNotifier.reset();
  if (m_wakeFd >= 0) ::close(m_wakeFd);
}

void CQtDialogWindow::Wake() {
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t put = ::write(m_wakeFd, &one, sizeof one);
}

// The desktop's sans-serif at the largest size up to 12 pixels whose texts fit every control.
void CQtDialogWindow::ApplyFont() {
  QFont font = QApplication::font();
  font.setFamily(QStringLiteral("Sans Serif"));
  font.setStyleHint(QFont::SansSerif);
  for (int pixels = 12; pixels >= 7; --pixels) {
    font.setPixelSize(pixels);
    const QFontMetrics metrics(font);
    bool fits = true;
    for (const ControlTemplate& c : m_layout.controls) {
      if (c.text == nullptr || *c.text == '\0') continue;
      QString text = QString::fromUtf8(c.text);
      if (!(c.style & CS_NOPREFIX)) text.remove(QLatin1Char('&'));
      const QRect r = ToQRect(ControlRectPixels(c));
      const bool button = c.kind == ControlKind::PushButton ||
                          c.kind == ControlKind::DefPushButton ||
                          c.kind == ControlKind::PushLikeCheckBox;
      const int room = r.width() - (button ? 6 : 0);
      if (metrics.horizontalAdvance(text) > room || metrics.height() > r.height() + 2) {
        fits = false;
        break;
      }
    }
    if (fits) break;
  }
  setFont(font);
}

void CQtDialogWindow::BuildControls() {
  int serial = 0;
  for (const ControlTemplate& c : m_layout.controls) {
    QWidget* w = nullptr;
    const QString text = QString::fromUtf8(c.text != nullptr ? c.text : "");
    switch (c.kind) {
      case ControlKind::PushButton:
      case ControlKind::DefPushButton:
      case ControlKind::PushLikeCheckBox: {
        auto* b = new QPushButton(text, this);
        b->setDefault(c.kind == ControlKind::DefPushButton);
        b->setAutoDefault(c.kind != ControlKind::PushLikeCheckBox);
        b->setCheckable(c.kind == ControlKind::PushLikeCheckBox);
        const int id = c.id;
        if (b->isCheckable()) {
          connect(b, &QPushButton::toggled, this, [this, id](bool on) {
            if (Control* ctl = Find(id)) ctl->check.store(on ? 1 : 0);
          });
        }
        connect(b, &QPushButton::clicked, this, [this, id] { RunCommand(id); });
        if (c.kind == ControlKind::DefPushButton) m_defaultButton = c.id;
        w = b;
        break;
      }
      case ControlKind::Edit: {
        auto* e = new QLineEdit(text, this);
        e->setFrame((c.style & CS_BORDER) != 0);
        w = e;
        break;
      }
      case ControlKind::StaticText: {
        QString shown = text;
        if (!(c.style & CS_NOPREFIX)) shown.replace(QStringLiteral("&&"), QStringLiteral("&"));
        auto* l = new QLabel(shown, this);
        l->setTextFormat(Qt::PlainText);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        w = l;
        break;
      }
      case ControlKind::StaticIcon: {
        auto* l = new QLabel(this);
        if (HICON icon = FindIconResource(c.iconId))
          l->setPixmap(QPixmap::fromImage(IconToImage(icon->large)));
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        w = l;
        break;
      }
      case ControlKind::BlackFrame:
      case ControlKind::EtchedFrame: {
        auto* f = new QFrame(this);
        f->setFrameStyle(c.kind == ControlKind::BlackFrame ? (QFrame::Box | QFrame::Plain)
                                                           : (QFrame::Box | QFrame::Sunken));
        w = f;
        break;
      }
    }
    w->setGeometry(ToQRect(ControlRectPixels(c)));
    w->setObjectName(c.id != IDC_STATIC ? QStringLiteral("control%1").arg(c.id)
                                        : QStringLiteral("static%1").arg(serial));
    ++serial;
    const bool tabStop = (c.style & CS_TABSTOP) != 0;
    w->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::NoFocus);
    if (IsPointerBlocker(w)) {
      w->setAttribute(Qt::WA_NoMousePropagation);
    } else {
      w->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    w->setVisible((c.style & CS_VISIBLE) != 0);
    if (c.id != IDC_STATIC) {
      auto control = std::make_unique<Control>();
      control->id = c.id;
      control->kind = c.kind;
      control->widget = w;
      m_published.AddTextSlot(c.id);
      m_controls[c.id] = std::move(control);
    }
  }
}

void CQtDialogWindow::PrepareToShow(bool focusFirstTabStop) {
  const QWidget* owner = parentWidget();
  QRect area;
  if (owner != nullptr) {
    area = owner->frameGeometry();
  } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    area = screen->availableGeometry();
  }
  if (area.isValid()) move(area.center() - QPoint(width() / 2, height() / 2));
  if (!focusFirstTabStop) return;
  for (const ControlTemplate& c : m_layout.controls) {
    if (!(c.style & CS_TABSTOP) || c.id == IDC_STATIC) continue;
    QWidget* w = ControlWidget(c.id);
    if (w == nullptr) continue;
    // The first tab stop gets the focus even when the initialisation has just disabled it (the
    // main window locks its commands for the first Reset). Qt gives no focus to a disabled
    // widget, so it is handed over when the control is enabled again.
    if (w->isEnabled()) {
      w->setFocus(Qt::TabFocusReason);
    } else {
      m_initialFocus = c.id;
    }
    break;
  }
}

CQtDialogWindow::Control* CQtDialogWindow::Find(int id) const {
  auto it = m_controls.find(id);
  return it == m_controls.end() ? nullptr : it->second.get();
}

QWidget* CQtDialogWindow::ControlWidget(int id) const {
  const Control* c = Find(id);
  if (c != nullptr) return c->widget;
  if (m_progress != nullptr && m_progress->property("controlId").toInt() == id) return m_progress;
  return nullptr;
}

bool CQtDialogWindow::IsUiThread() const {
  return QThread::currentThread() == thread();
}

void CQtDialogWindow::RunCommand(int id) {
  m_dialog.OnCommand(static_cast<UINT>(id));
}

void CQtDialogWindow::StartPump() {
  if (!m_pump.isActive()) m_pump.start();
}

// Once no job runs, this last round shows what the last one published, and the pump rests.
void CQtDialogWindow::Pump() {
  const bool jobs = m_jobsRunning && m_jobsRunning();
  ApplyPending();
  if (!jobs) m_pump.stop();
}

void CQtDialogWindow::ApplyPending() {
  m_published.TakeTexts([this](int id, std::string_view text) {
    const Control* c = Find(id);
    if (auto* label = c != nullptr ? qobject_cast<QLabel*>(c->widget) : nullptr) {
      label->setText(ToQString(text));
    }
  });
  if (m_progress != nullptr) {
    if (const auto progress = m_published.TakeProgress()) {
      m_progress->setRange(0, progress->upper);
      m_progress->setValue(progress->pos);
    }
  }
  if (m_published.TakeRepaint()) RepaintShownArea();
}

void CQtDialogWindow::EnableControl(int id, bool enable) {
  EnableControls(std::span<const int>(&id, 1), enable);
}

void CQtDialogWindow::EnableControls(std::span<const int> ids, bool enable) {
  m_uiCall.Run([this, ids, enable] {
    // What a worker published before this request shows before the controls change.
    ApplyPending();
    for (int id : ids) SetEnabled(id, enable);
  });
}

void CQtDialogWindow::SetEnabled(int id, bool enable) {
  QWidget* w = ControlWidget(id);
  if (w == nullptr) return;
  w->setEnabled(enable);
  if (enable && id == m_initialFocus) {
    m_initialFocus = 0;
    // Unless the user has put the focus somewhere in the meantime.
    if (focusWidget() == nullptr) w->setFocus(Qt::TabFocusReason);
  }
}

bool CQtDialogWindow::IsControlEnabled(int id) const {
  const QWidget* w = ControlWidget(id);
  return w != nullptr && w->isEnabled();
}

void CQtDialogWindow::SetControlText(int id, std::string_view text) {
  Control* c = Find(id);
  if (c == nullptr) return;
  if (!IsUiThread()) {
    m_published.PublishText(id, text);
    return;
  }
  m_published.DropText(id);
  const QString qtext = ToQString(text);
  if (auto* label = qobject_cast<QLabel*>(c->widget)) {
    label->setText(qtext);
  } else if (auto* edit = qobject_cast<QLineEdit*>(c->widget)) {
    edit->setText(qtext);
  } else if (auto* button = qobject_cast<QAbstractButton*>(c->widget)) {
    button->setText(qtext);
  }
}

int CQtDialogWindow::GetCheck(int id) const {
  const Control* c = Find(id);
  return c != nullptr ? c->check.load() : 0;
}

void CQtDialogWindow::SetCheck(int id, int state) {
  m_uiCall.Run([this, id, state] {
    Control* c = Find(id);
    if (c == nullptr) return;
    if (auto* b = qobject_cast<QAbstractButton*>(c->widget)) b->setChecked(state != 0);
    c->check.store(state != 0 ? 1 : 0);
  });
}

std::string CQtDialogWindow::GetControlText(int id) const {
  const Control* c = Find(id);
  if (c == nullptr) return {};
  if (auto* edit = qobject_cast<QLineEdit*>(c->widget)) return edit->text().toStdString();
  if (auto* label = qobject_cast<QLabel*>(c->widget)) return label->text().toStdString();
  if (auto* button = qobject_cast<QAbstractButton*>(c->widget)) return button->text().toStdString();
  return {};
}

void CQtDialogWindow::FocusAndSelectAll(int id) {
  QWidget* w = ControlWidget(id);
  if (w == nullptr) return;
  w->setFocus(Qt::OtherFocusReason);
  if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->selectAll();
}

CRect CQtDialogWindow::GetControlRect(int id) const {
  const QWidget* w = ControlWidget(id);
  if (w == nullptr) return {};
  const QRect r = w->geometry();
  return CRect{r.x(), r.y(), r.x() + r.width(), r.y() + r.height()};
}

std::string CQtDialogWindow::GetCaption() const {
  return windowTitle().toStdString();
}
void CQtDialogWindow::SetCaption(std::string_view caption) {
  setWindowTitle(ToQString(caption));
}

void CQtDialogWindow::SetIcon(HICON icon, bool big) {
  if (icon == nullptr) return;
  QIcon qicon = windowIcon();
  qicon.addPixmap(QPixmap::fromImage(IconToImage(big ? icon->large : icon->small)));
  setWindowIcon(qicon);
}

bool CQtDialogWindow::IsIconic() const {
  return isMinimized();
}
CSize CQtDialogWindow::GetClientSize() const {
  return CSize{width(), height()};
}

void CQtDialogWindow::CreateProgress(int id, const CRect& rect) {
  m_progress = new QProgressBar(this);
  m_progress->setProperty("controlId", id);
  m_progress->setObjectName(QStringLiteral("control%1").arg(id));
  m_progress->setTextVisible(false);
  m_progress->setRange(0, 100);
  m_progress->setValue(0);
  m_progress->setGeometry(ToQRect(rect));
  m_progress->setAttribute(Qt::WA_NoMousePropagation);
  m_progress->setFocusPolicy(Qt::NoFocus);
  m_progress->show();
}

void CQtDialogWindow::SetProgressRange(int, int, int upper) {
  m_published.PublishProgressRange(upper);
  if (IsUiThread()) ApplyPending();
}

void CQtDialogWindow::SetProgressPos(int, int pos) {
  m_published.PublishProgressPos(pos);
}

void CQtDialogWindow::Invalidate() {
  if (IsUiThread()) {
    RepaintShownArea();
    // A redraw on this thread (a pan, Fill, a zoom) also moved the progress bar, which the
    // pump shows at its next round.
    StartPump();
  } else {
    m_published.PublishRepaint();
  }
}

// Only the picture ever changes when the program asks for a repaint, so once it has been shown
// the request covers just its rectangle and the controls are not painted again with it.
void CQtDialogWindow::RepaintShownArea() {
  if (m_shownArea.isEmpty()) {
    update();
  } else {
    update(m_shownArea);
  }
}

void CQtDialogWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  m_painter = &painter;
  m_dialog.OnPaint();
  m_painter = nullptr;
}

void CQtDialogWindow::BlitToWindow(const CBitmap& source, const CRect& dest, CPoint srcOrigin) {
  if (m_painter == nullptr) return;
  if (m_stage.width() != source.Width() || m_stage.height() != source.Height()) {
    m_stage = QImage(source.Width(), source.Height(), QImage::Format_RGB32);
  }
  CellsToRgb32(source, m_stage);
  m_shownArea = ToQRect(dest);
  m_painter->drawImage(m_shownArea, m_stage,
                       QRect(srcOrigin.x, srcOrigin.y, dest.Width(), dest.Height()));
}

void CQtDialogWindow::DrawIcon(CPoint p, HICON icon) {
  if (m_painter != nullptr && icon != nullptr) {
    m_painter->drawImage(QPoint(p.x, p.y), IconToImage(icon->large));
  }
}

void CQtDialogWindow::AppendSystemMenu(UINT commandId, std::string_view text) {
  if (text.empty()) {
    m_systemMenu->addSeparator();
    return;
  }
  QAction* action = m_systemMenu->addAction(ToQString(text));
  connect(action, &QAction::triggered, this,
          [this, commandId] { m_dialog.OnSysCommand(commandId, 0); });
}

void CQtDialogWindow::DefaultSysCommand(UINT nID, LPARAM) {
  if ((nID & 0xFFF0) == SC_KEYMENU) m_systemMenu->popup(mapToGlobal(QPoint(0, 0)));
}

int CQtDialogWindow::MessageBox(std::string_view text, std::string_view caption, UINT type) {
  QMessageBox box(this);
  box.setWindowTitle(ToQString(caption));
  box.setText(ToQString(text));
  box.setIcon((type & 0xF0) == MB_ICONWARNING       ? QMessageBox::Warning
              : (type & 0xF0) == MB_ICONINFORMATION ? QMessageBox::Information
                                                    : QMessageBox::NoIcon);
  box.setStandardButtons(QMessageBox::Ok);
  box.exec();
  return IDOK;
}

std::optional<COLORREF> CQtDialogWindow::ChooseColor(COLORREF initial) {
  QColorDialog chooser(QColor(GetRValue(initial), GetGValue(initial), GetBValue(initial)), this);
  chooser.setOption(QColorDialog::DontUseNativeDialog);
  if (chooser.exec() != QDialog::Accepted) return std::nullopt;
  const QColor c = chooser.selectedColor();
  return RGB(static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
             static_cast<std::uint8_t>(c.blue()));
}

std::optional<std::string> CQtDialogWindow::GetOpenFileName() {
  QFileDialog dialog(this);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  CNameOnlyIconProvider icons;
  dialog.setIconProvider(&icons);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // The chosen file need not exist: a typed name that cannot be read is reported on loading.
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter(QStringLiteral("*"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().constFirst().toStdString();
}

void CQtDialogWindow::EndDialog(int result) {
  m_ending = true;
  done(result);
}

void CQtDialogWindow::keyPressEvent(QKeyEvent* event) {
  const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
    // The focused push button takes Enter, otherwise the default push button does.
    int id = m_defaultButton;
    if (auto* b = qobject_cast<QPushButton*>(focusWidget()); b != nullptr && !b->isCheckable()) {
      for (const auto& [cid, c] : m_controls) {
        if (c->widget == b) id = cid;
      }
    }
    // A default button that cannot take Enter leaves it to the dialog as IDOK, as the system's
    // dialog manager does; the dialog decides what OK means then.
    if (QWidget* w = ControlWidget(id); w != nullptr && w->isEnabled()) {
      RunCommand(id);
    } else if (id != IDOK) {
      RunCommand(IDOK);
    }
    event->accept();
    return;
  }
  if (plain && event->key() == Qt::Key_Escape) {
    RunCommand(IDCANCEL);
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void CQtDialogWindow::closeEvent(QCloseEvent* event) {
  // The close box is the system's Close command; the dialog decides whether it ends.
  event->ignore();
  if (!m_ending) m_dialog.OnSysCommand(SC_CLOSE, 0);
}

void CQtDialogWindow::reject() {
  RunCommand(IDCANCEL);
}

bool CQtDialogWindow::ReachesWindow(QPoint p) const {
  if (!rect().contains(p)) return false;
  return !IsPointerBlocker(childAt(p));
}

// Hands a pointer event to the dialog when the pointer, at p in client coordinates, is where
// the window hears it. Where the pointer is decides, not which widget Qt gave the event to.
void CQtDialogWindow::ReportPointer(const QMouseEvent& event, QPoint p) {
  if (!ReachesWindow(p)) return;
  const CPoint at{p.x(), p.y()};
  const Qt::MouseButton button = event.button();
  switch (event.type()) {
    case QEvent::MouseMove:
      m_dialog.OnMouseMove(0, at);
      break;
    // Qt turns the second press of a double click into a double-click event.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      if (button == Qt::LeftButton) m_dialog.OnLButtonDown(0, at);
      if (button == Qt::RightButton) m_dialog.OnRButtonDown(0, at);
      break;
    case QEvent::MouseButtonRelease:
      if (button == Qt::LeftButton) m_dialog.OnLButtonUp(0, at);
      if (button == Qt::RightButton) m_dialog.OnRButtonUp(0, at);
      break;
    default:
      break;
  }
}

void CQtDialogWindow::mouseMoveEvent(QMouseEvent* event) {
  ReportPointer(*event, event->position().toPoint());
}

void CQtDialogWindow::mousePressEvent(QMouseEvent* event) {
  ReportPointer(*event, event->position().toPoint());
}

void CQtDialogWindow::mouseReleaseEvent(QMouseEvent* event) {
  ReportPointer(*event, event->position().toPoint());
}

// A press on a button, an edit field or the progress bar gives that control every move and the
// release until the last button goes up (Qt's implicit grab), and those controls keep them from
// the window. The window is not to capture the pointer through them: whatever such a control
// gets while the pointer is over the picture or a label is reported to the window too. The
// control still handles the event itself, so a button is pressed and clicked as ever.
bool CQtDialogWindow::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress &&
      type != QEvent::MouseButtonDblClick && type != QEvent::MouseButtonRelease) {
    return false;
  }
  auto* control = qobject_cast<QWidget*>(watched);
  if (control == nullptr || control == this || control->window() != this ||
      !IsPointerBlocker(control)) {
    return false;
  }
  auto* mouse = static_cast<QMouseEvent*>(event);
  ReportPointer(*mouse, control->mapTo(this, mouse->position().toPoint()));
  return false;
}
