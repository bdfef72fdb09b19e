// The Qt dialog behind each of our dialogs.
#include "platform/qt/qt_dialog_window.h"

#include <QAbstractButton>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QContextMenuEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QMimeDatabase>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSocketNotifier>
#include <QUrl>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace {

// How often the pump shows what workers published: about the display's rate.
constexpr int PUMP_INTERVAL_MS = 15;

QRect ToQRect(const CRect& r) {
  return QRect(r.left, r.top, r.Width(), r.Height());
}
QString ToQString(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
// Icon images are 0xAARRGGBB, Qt's ARGB32 already.
QImage IconToImage(const IconImage& icon) {
  return QImage(reinterpret_cast<const uchar*>(icon.pixels), icon.size, icon.size,
                static_cast<qsizetype>(icon.size) * 4, QImage::Format_ARGB32)
      .copy();
}

// The key as the core names it. Qt names a letter key by its capital whatever the modifiers, a
// character key by the character the layout gives it with the Shift state held, and tells a
// key of the keypad by a modifier.
CKey KeyOf(const QKeyEvent& event) {
  static constexpr std::pair<int, CKey> NAMED[] = {
      {Qt::Key_Return, CKey::Enter}, {Qt::Key_Enter, CKey::Enter},  {Qt::Key_Escape, CKey::Escape},
      {Qt::Key_Space, CKey::Space},  {Qt::Key_Tab, CKey::Tab},      {Qt::Key_Menu, CKey::Menu},
      {Qt::Key_Up, CKey::Up},        {Qt::Key_Down, CKey::Down},    {Qt::Key_Left, CKey::Left},
      {Qt::Key_Right, CKey::Right},  {Qt::Key_Equal, CKey::Equals},
  };
  const int key = event.key();
  const bool keypad = (event.modifiers() & Qt::KeypadModifier) != 0;
  if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
    return CharacterKey(static_cast<char>(key));
  if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return FunctionKey(key - Qt::Key_F1 + 1);
  if (key == Qt::Key_Plus) return keypad ? CKey::KeypadPlus : CKey::Plus;
  if (key == Qt::Key_Minus) return keypad ? CKey::KeypadMinus : CKey::Minus;
  for (const auto& [qt, named] : NAMED) {
    if (key == qt) return named;
  }
  return CKey::Other;
}

unsigned ModifiersOf(Qt::KeyboardModifiers m) {
  return (m & Qt::ShiftModifier ? KM_SHIFT : 0u) | (m & Qt::ControlModifier ? KM_CTRL : 0u) |
         (m & Qt::AltModifier ? KM_ALT : 0u);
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

// A dragged address as the core takes it: a file of this computer by its path, as the bytes the
// system names it by (an address keeps a byte that is no UTF-8 escaped), and anything else,
// a file of another host included, by the address as given.
CDroppedItem DroppedItem(const QUrl& url) {
  const QString host = url.host();
  if (url.isLocalFile() &&
      (host.isEmpty() || host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0)) {
    return {true,
            QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString()};
  }
  return {false, url.toString().toStdString()};
}

}  // namespace

CQtDialogWindow::CQtDialogWindow(CDialog& dialog, const DialogTemplate& layout,
                                 CQtDialogWindow* owner)
    // A window with no owner is the program's main window: a top-level window of its own, with
    // its own taskbar entry. Qt makes every dialog transient for something (its owner, or the
    // application's hidden leader window when it has none), and taskbars skip transient
    // windows. The dialogs it owns stay transient for it.
    : QDialog(owner, (owner != nullptr ? Qt::Dialog : Qt::Window) | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                         Qt::CustomizeWindowHint),
      m_core(dialog, layout, *this) {
  setWindowTitle(QString::fromUtf8(layout.caption));
  const CSize client = m_core.GetClientSize();
  setFixedSize(client.cx, client.cy);
  setMouseTracking(true);
  // Sees the keys and pointer events of this window's controls; see eventFilter.
  qApp->installEventFilter(this);
  ApplyFont();
  BuildControls();
  m_systemMenu = std::make_unique<QMenu>(this);
  AppendSystemMenu({SC_CLOSE, "&Close"});
  // The event counter's write and read order the two threads as the thread sanitiser sees
  // them, which a posted Qt event would not, and nothing is allocated on the worker's side.
  m_wakeNotifier =
      std::make_unique<QSocketNotifier>(m_wake.Descriptor(), QSocketNotifier::Read, this);
  connect(m_wakeNotifier.get(), &QSocketNotifier::activated, this, [this] {
    m_wake.Drain();
    m_core.OnWake();
  });
  m_pump.setInterval(PUMP_INTERVAL_MS);
  connect(&m_pump, &QTimer::timeout, this, [this] { m_core.OnTimer(); });
}

CQtDialogWindow::~CQtDialogWindow() {
  m_pump.stop();
  m_wakeNotifier.reset();
}

void CQtDialogWindow::PostWake() {
  m_wake.Signal();
}

bool CQtDialogWindow::StartTimer() {
  m_pump.start();
  return true;
}

// The desktop's sans-serif at the largest size up to 12 pixels whose texts fit every control.
void CQtDialogWindow::ApplyFont() {
  QFont font = QApplication::font();
  font.setFamily(QStringLiteral("Sans Serif"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(m_core.FittingFontPixels(12, 7, [&font](std::string_view text, int pixels) {
    font.setPixelSize(pixels);
    const QFontMetrics metrics(font);
    return CSize{metrics.horizontalAdvance(ToQString(text)), metrics.height()};
  }));
  setFont(font);
}

void CQtDialogWindow::BuildControls() {
  int serial = 0;
  for (const CPlannedControl& planned : m_core.ControlsToCreate()) {
    const ControlTemplate& c = planned.layout;
    QWidget* w = nullptr;
    const QString text = QString::fromUtf8(c.text != nullptr ? c.text : "");
    if (c.kind == ControlKind::PushButton || c.kind == ControlKind::DefPushButton ||
        c.kind == ControlKind::PushLikeCheckBox) {
      auto* b = new QPushButton(text, this);
      b->setDefault(c.kind == ControlKind::DefPushButton);
      b->setAutoDefault(c.kind != ControlKind::PushLikeCheckBox);
      b->setCheckable(c.kind == ControlKind::PushLikeCheckBox);
      const int id = c.id;
      connect(b, &QPushButton::clicked, this,
              [this, id](bool on) { m_core.OnControlClicked(id, on); });
      w = b;
    } else if (c.kind == ControlKind::Edit) {
      auto* e = new QLineEdit(text, this);
      e->setFrame((c.style & CS_BORDER) != 0);
      // A file dropped on a field is the window's to load, not text for the field: Qt hands a
      // drag to the nearest widget that takes drops, which is then the window.
      e->setAcceptDrops(false);
      w = e;
    } else if (c.kind == ControlKind::StaticText || c.kind == ControlKind::StaticIcon) {
      auto* l = new QLabel(this);
      if (c.kind == ControlKind::StaticText) {
        QString shown = text;
        if (!(c.style & CS_NOPREFIX)) shown.replace(QStringLiteral("&&"), QStringLiteral("&"));
        l->setTextFormat(Qt::PlainText);
        l->setText(shown);
      } else if (HICON icon = FindIconResource(c.iconId)) {
        l->setPixmap(QPixmap::fromImage(IconToImage(icon->large)));
      }
      l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      w = l;
    } else {
      auto* f = new QFrame(this);
      f->setFrameStyle(c.kind == ControlKind::BlackFrame ? (QFrame::Box | QFrame::Plain)
                                                         : (QFrame::Box | QFrame::Sunken));
      w = f;
    }
    w->setGeometry(ToQRect(planned.rect));
    w->setObjectName(c.id != IDC_STATIC ? QStringLiteral("control%1").arg(c.id)
                                        : QStringLiteral("static%1").arg(serial));
    ++serial;
    w->setFocusPolicy((c.style & CS_TABSTOP) ? Qt::StrongFocus : Qt::NoFocus);
    // Labels and frames let the pointer through to the window; what a button or an edit
    // field gets is reported to the core by eventFilter.
    const bool takesPointer = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w);
    w->setAttribute(takesPointer ? Qt::WA_NoMousePropagation : Qt::WA_TransparentForMouseEvents);
    w->setVisible((c.style & CS_VISIBLE) != 0);
    if (c.id != IDC_STATIC) m_widgets[c.id] = w;
  }
}

int CQtDialogWindow::RunModal() {
  const QWidget* owner = parentWidget();
  QRect area;
  if (owner != nullptr) {
    area = owner->frameGeometry();
  } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    area = screen->availableGeometry();
  }
  if (area.isValid()) move(area.center() - QPoint(width() / 2, height() / 2));
  m_core.Open();
  if (owner != nullptr) return exec();
  // QDialog::exec would make the main window application modal, which the window manager is
  // told of (_NET_WM_STATE_MODAL) and some taskbars skip; with no other window of ours open at
  // the time, modality would block nothing anyway. Dialogs it opens are modal over it as ever.
  QEventLoop loop;
  QObject::connect(this, &QDialog::finished, &loop, &QEventLoop::exit);
  show();
  return loop.exec(QEventLoop::DialogExec);
}

QWidget* CQtDialogWindow::ControlWidget(int id) const {
  auto it = m_widgets.find(id);
  return it == m_widgets.end() ? nullptr : it->second;
}

int CQtDialogWindow::IdOf(const QWidget* w) const {
  for (; w != nullptr && w != this; w = w->parentWidget()) {
    for (const auto& [id, widget] : m_widgets) {
      if (widget == w) return id;
    }
  }
  return 0;
}

void CQtDialogWindow::SetText(int id, std::string_view text) {
  QWidget* w = ControlWidget(id);
  const QString qtext = ToQString(text);
  if (auto* label = qobject_cast<QLabel*>(w)) {
    label->setText(qtext);
  } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
    edit->setText(qtext);
  } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
    button->setText(qtext);
  }
}

std::string CQtDialogWindow::GetText(int id) const {
  QWidget* w = ControlWidget(id);
  if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text().toStdString();
  if (auto* label = qobject_cast<QLabel*>(w)) return label->text().toStdString();
  if (auto* button = qobject_cast<QAbstractButton*>(w)) return button->text().toStdString();
  return {};
}

void CQtDialogWindow::SetEnabled(int id, bool enable) {
  if (QWidget* w = ControlWidget(id)) w->setEnabled(enable);
}

bool CQtDialogWindow::IsEnabled(int id) const {
  const QWidget* w = ControlWidget(id);
  return w != nullptr && w->isEnabled();
}

void CQtDialogWindow::SetChecked(int id, bool checked) {
  if (auto* b = qobject_cast<QAbstractButton*>(ControlWidget(id))) b->setChecked(checked);
}

void CQtDialogWindow::CreateProgress(int id, const CRect& rect) {
  auto* progress = new QProgressBar(this);
  progress->setObjectName(QStringLiteral("control%1").arg(id));
  progress->setTextVisible(false);
  progress->setRange(0, 100);
  progress->setValue(0);
  progress->setGeometry(ToQRect(rect));
  progress->setAttribute(Qt::WA_NoMousePropagation);
  progress->setFocusPolicy(Qt::NoFocus);
  progress->show();
  m_widgets[id] = progress;
}

void CQtDialogWindow::ShowProgress(int upper, int pos) {
  for (const auto& [id, w] : m_widgets) {
    if (auto* progress = qobject_cast<QProgressBar*>(w)) {
      progress->setRange(0, upper);
      progress->setValue(pos);
    }
  }
}

int CQtDialogWindow::FocusedControl() const {
  const QWidget* focus = focusWidget();
  return focus == nullptr ? NO_FOCUS : IdOf(focus);
}

void CQtDialogWindow::GiveFocus(int id, bool selectAll) {
  QWidget* w = ControlWidget(id);
  if (w == nullptr) return;
  w->setFocus(selectAll ? Qt::OtherFocusReason : Qt::TabFocusReason);
  if (auto* edit = qobject_cast<QLineEdit*>(w); edit != nullptr && selectAll) edit->selectAll();
}

void CQtDialogWindow::Invalidate(const CRect* area) {
  if (area == nullptr) {
    update();
  } else {
    update(ToQRect(*area));
  }
}

void CQtDialogWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  m_painter = &painter;
  m_core.OnPaint();
  m_painter = nullptr;
}

void CQtDialogWindow::ShowFrame(const std::uint32_t* pixels, int width, int height,
                                const CRect& dest) {
  const QImage frame(reinterpret_cast<const uchar*>(pixels), width, height,
                     static_cast<qsizetype>(width) * 4, QImage::Format_RGB32);
  if (m_painter != nullptr) m_painter->drawImage(QPoint(dest.left, dest.top), frame);
}

void CQtDialogWindow::DrawIcon(CPoint p, HICON icon) {
  if (m_painter != nullptr) m_painter->drawImage(QPoint(p.x, p.y), IconToImage(icon->large));
}

void CQtDialogWindow::SetCaption(std::string_view caption) {
  setWindowTitle(ToQString(caption));
}

void CQtDialogWindow::SetIcon(HICON icon, bool big) {
  QIcon qicon = windowIcon();
  qicon.addPixmap(QPixmap::fromImage(IconToImage(big ? icon->large : icon->small)));
  setWindowIcon(qicon);
}

// A submenu is made where its first entry goes. Check and radio entries are checkable actions,
// a radio group an exclusive action group; Qt flips an action's check as it triggers it, which
// the core then confirms. A tab in a text sets the key apart, in a column of its own.
void CQtDialogWindow::AppendSystemMenu(const CPlannedMenuEntry& entry) {
  QMenu* menu = m_systemMenu.get();
  if (!entry.submenu.empty()) {
    QMenu*& submenu = m_submenus[entry.submenu];
    if (submenu == nullptr) submenu = m_systemMenu->addMenu(ToQString(entry.submenu));
    menu = submenu;
  }
  if (entry.text.empty()) {
    menu->addSeparator();
    return;
  }
  QAction* action = menu->addAction(ToQString(entry.text));
  action->setData(entry.id);
  action->setCheckable(entry.kind != CMenuEntryKind::Command);
  if (entry.kind == CMenuEntryKind::Radio) {
    QActionGroup*& group = m_radioGroups[entry.radioGroup];
    if (group == nullptr) group = new QActionGroup(this);
    group->addAction(action);
  }
  m_menuActions[entry.id] = action;
  const UINT id = entry.id;
  connect(action, &QAction::triggered, this, [this, id] { m_core.OnSystemCommand(id, 0); });
}

QAction* CQtDialogWindow::MenuAction(UINT commandId) const {
  const auto it = m_menuActions.find(commandId);
  return it == m_menuActions.end() ? nullptr : it->second;
}

void CQtDialogWindow::EnableSystemMenuItem(UINT commandId, bool enable) {
  if (QAction* action = MenuAction(commandId)) action->setEnabled(enable);
}

void CQtDialogWindow::CheckSystemMenuItem(UINT commandId, bool checked) {
  if (QAction* action = MenuAction(commandId)) action->setChecked(checked);
}

void CQtDialogWindow::SetSystemMenuItemText(UINT commandId, std::string_view text) {
  if (QAction* action = MenuAction(commandId)) action->setText(ToQString(text));
}

// The exclusive group clears the others' marks itself.
void CQtDialogWindow::CheckSystemMenuRadioItem(UINT, UINT, UINT chosen) {
  CheckSystemMenuItem(chosen, true);
}

// As Qt asks for the menu of the Menu key: at the field's text cursor, once the key has gone.
void CQtDialogWindow::OpenFieldMenu(int id) {
  auto* field = qobject_cast<QLineEdit*>(ControlWidget(id));
  if (field == nullptr) return;
  const QPoint at = field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
  QCoreApplication::postEvent(
      field, new QContextMenuEvent(QContextMenuEvent::Keyboard, at, field->mapToGlobal(at)));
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

namespace {

// Runs Qt's own file dialog over owner in this mode, with the name filters listed and the
// first chosen; prepare adds what the mode needs. Answers with the path taken and the index of
// the filter chosen. The chosen file need not exist: a typed name that cannot be read is
// reported on loading.
std::optional<CFileChoice> RunFileDialog(QWidget* owner, QFileDialog::AcceptMode mode,
                                         const QStringList& filters,
                                         const std::function<void(QFileDialog&)>& prepare) {
  QFileDialog dialog(owner);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  CNameOnlyIconProvider icons;
  dialog.setIconProvider(&icons);
  dialog.setAcceptMode(mode);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters(filters);
  prepare(dialog);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  const qsizetype chosen = filters.indexOf(dialog.selectedNameFilter());
  return CFileChoice{dialog.selectedFiles().constFirst().toStdString(),
                     static_cast<std::size_t>(std::max<qsizetype>(chosen, 0))};
}

}  // namespace

// Qt reads each filter's patterns from the parentheses its name ends in.
std::optional<std::string> CQtDialogWindow::GetOpenFileName(std::span<const COpenFileType> types) {
  QStringList filters;
  for (const COpenFileType& type : types) filters.append(ToQString(type.name));
  std::optional<CFileChoice> chosen =
      RunFileDialog(this, QFileDialog::AcceptOpen, filters, [](QFileDialog&) {});
  if (!chosen) return std::nullopt;
  return std::move(chosen->path);
}

// Qt's own dialog asks before an existing file is chosen to save over. It appends the default
// suffix to a name with no dot before it asks, so the question is about the name it returns;
// the suffix follows the type chosen.
std::optional<CFileChoice> CQtDialogWindow::GetSaveFileName(std::string_view name,
                                                            std::span<const CFileType> types) {
  QStringList filters;
  for (const CFileType& type : types) filters.append(ToQString(type.name));
  const auto suffixOf = [&](qsizetype index) {
    return ToQString(types[static_cast<std::size_t>(index)].extension).remove(0, 1);
  };
  return RunFileDialog(this, QFileDialog::AcceptSave, filters, [&](QFileDialog& dialog) {
    if (!types.empty()) dialog.setDefaultSuffix(suffixOf(0));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
      if (const qsizetype index = filters.indexOf(filter); index >= 0)
        dialog.setDefaultSuffix(suffixOf(index));
    });
    dialog.selectFile(ToQString(name));
  });
}

// Only a copy or a link is taken: a move would have the program the files came from remove
// them once they were dropped.
bool CQtDialogWindow::TakeDrag(QDropEvent& event) {
  const Qt::DropActions possible = event.possibleActions();
  const Qt::DropAction action = (possible & Qt::CopyAction)   ? Qt::CopyAction
                                : (possible & Qt::LinkAction) ? Qt::LinkAction
                                                              : Qt::IgnoreAction;
  if (!m_core.AcceptsDrops() || !event.mimeData()->hasUrls() || action == Qt::IgnoreAction) {
    event.ignore();
    return false;
  }
  event.setDropAction(action);
  event.accept();
  return true;
}

// Every modal widget of the program blocks this window: the dialogs it opens are modal over it,
// the system's file dialog and the colour chooser included, since Qt shows them through a
// widget of its own.
bool CQtDialogWindow::BlockedByModal() const {
  const QWidget* modal = QApplication::activeModalWidget();
  return modal != nullptr && modal != this;
}

void CQtDialogWindow::dropEvent(QDropEvent* event) {
  if (!TakeDrag(*event)) return;
  std::vector<CDroppedItem> items;
  for (const QUrl& url : event->mimeData()->urls()) items.push_back(DroppedItem(url));
  QMetaObject::invokeMethod(
      this, [this, items = std::move(items)] { m_core.OnDrop(items); }, Qt::QueuedConnection);
}

void CQtDialogWindow::closeEvent(QCloseEvent* event) {
  event->ignore();
  m_core.OnClose();
}

// Hands a pointer event, at p in client coordinates, to the core with the control under it:
// where the pointer is decides, not which widget Qt gave the event to. Qt turns the second
// press of a double click into a double-click event.
void CQtDialogWindow::ReportPointer(const QMouseEvent& event, QPoint p) {
  const bool left = event.button() == Qt::LeftButton;
  const bool right = event.button() == Qt::RightButton;
  const QEvent::Type type = event.type();
  CPointer what = CPointer::Move;
  if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
    what = left ? CPointer::LeftDown : CPointer::RightDown;
  } else if (type == QEvent::MouseButtonRelease) {
    what = left ? CPointer::LeftUp : CPointer::RightUp;
  }
  if (what != CPointer::Move && !left && !right) return;
  // Qt's buttons are those held after the event, as the core takes them.
  const Qt::MouseButtons held = event.buttons();
  const UINT buttons =
      (held & Qt::LeftButton ? MK_LBUTTON : 0u) | (held & Qt::RightButton ? MK_RBUTTON : 0u);
  m_core.OnPointer(what, CPoint{p.x(), p.y()}, buttons, rect().contains(p), IdOf(childAt(p)));
}

// Keys reach the core before the widget with the focus acts on them, and so do the window's
// pointer events. A pressed control gets every move and the release until the last button goes
// up (Qt's implicit grab), and keeps them from the window; they are reported too, and the
// control still handles them itself.
bool CQtDialogWindow::eventFilter(QObject* watched, QEvent* event) {
  auto* widget = qobject_cast<QWidget*>(watched);
  if (widget == nullptr || widget->window() != this) return false;
  switch (event->type()) {
    case QEvent::KeyPress: {
      const auto* key = static_cast<QKeyEvent*>(event);
      return m_core.OnKey(KeyOf(*key), ModifiersOf(key->modifiers()));
    }
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
      if (widget == this || IdOf(widget) != 0) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        ReportPointer(*mouse, widget->mapTo(this, mouse->position().toPoint()));
      }
      return false;
    default:
      return false;
  }
}
