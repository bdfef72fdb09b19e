// The window driver on the real Qt layer: pointer input goes in at the window system's end of
// Qt (the window's QWindow), so Qt's own routing decides who hears it; keys go to the widget
// with the focus; the window and its dialogs are read back through their widgets and grabbed
// pixels.
#include <QAbstractButton>
#include <QActionGroup>
#include <QColorDialog>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <QWindow>
#include <QtTest/QTest>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "tests/gui/gui_session.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/picture_file_cases.h"

namespace {

// The id a widget was built for, from the name the window gives it; IDC_STATIC for a text
// without an id of its own.
int IdOf(const QWidget& w) {
  const QString name = w.objectName();
  if (name.startsWith(QStringLiteral("control"))) return name.mid(7).toInt();
  return IDC_STATIC;
}

std::string KindOf(const QWidget& w) {
  if (auto* b = qobject_cast<const QPushButton*>(&w)) {
    if (b->isCheckable()) return "push-like auto check box";
    return b->isDefault() ? "default push button" : "push button";
  }
  if (auto* l = qobject_cast<const QLabel*>(&w)) return l->pixmap().isNull() ? "text" : "icon";
  if (auto* e = qobject_cast<const QLineEdit*>(&w)) {
    // A line edit scrolls its text whenever it is longer than the field.
    return std::string("edit") + (e->hasFrame() ? ", border" : "") + ", scrolls";
  }
  if (qobject_cast<const QProgressBar*>(&w) != nullptr) return "progress bar";
  if (auto* f = qobject_cast<const QFrame*>(&w))
    return f->frameShadow() == QFrame::Plain ? "black frame" : "etched frame";
  return w.metaObject()->className();
}

std::string TextOf(const QWidget& w) {
  if (auto* b = qobject_cast<const QAbstractButton*>(&w)) return b->text().toStdString();
  if (auto* l = qobject_cast<const QLabel*>(&w)) return l->text().toStdString();
  if (auto* e = qobject_cast<const QLineEdit*>(&w)) return e->text().toStdString();
  return {};
}

ControlState StateOf(const QWidget& w) {
  ControlState c;
  c.id = IdOf(w);
  c.kind = KindOf(w);
  c.text = TextOf(w);
  if (auto* e = qobject_cast<const QLineEdit*>(&w)) c.selected = e->selectedText().toStdString();
  const QRect g = w.geometry();
  c.rect = CRect{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
  c.visible = w.isVisible();
  c.enabled = w.isEnabled();
  auto* b = qobject_cast<const QAbstractButton*>(&w);
  c.checked = b != nullptr && b->isChecked();
  c.focused = w.window()->focusWidget() == &w;
  return c;
}

// A window's controls in the order it built them.
std::vector<const QWidget*> ChildControls(const QWidget& window) {
  std::vector<const QWidget*> controls;
  for (QObject* child : window.children()) {
    auto* w = qobject_cast<QWidget*>(child);
    if (w != nullptr && !w->isWindow()) controls.push_back(w);
  }
  return controls;
}

CPoint Off(QPoint a, QPoint b) {
  const QPoint d = a - b;
  return CPoint{d.x(), d.y()};
}

// The key as X11 reports it on the US layout: the character it makes with the Shift state
// held, and a key of the keypad as that character, with the keypad modifier (QtModifiers).
Qt::Key QtKey(Key key, unsigned modifiers = NO_MODIFIER) {
  switch (key) {
    case Key::Equals:
      return (modifiers & SHIFT) ? Qt::Key_Plus : Qt::Key_Equal;
    case Key::Minus:
      return (modifiers & SHIFT) ? Qt::Key_Underscore : Qt::Key_Minus;
    case Key::KeypadPlus:
      return Qt::Key_Plus;
    case Key::KeypadMinus:
      return Qt::Key_Minus;
    case Key::F1:
      return Qt::Key_F1;
    case Key::F4:
      return Qt::Key_F4;
    case Key::F10:
      return Qt::Key_F10;
    case Key::Menu:
      return Qt::Key_Menu;
    case Key::Tab:
      return Qt::Key_Tab;
    case Key::Enter:
      return Qt::Key_Return;
    case Key::Escape:
      return Qt::Key_Escape;
    case Key::Space:
      return Qt::Key_Space;
  }
  return static_cast<Qt::Key>(Qt::Key_A + (static_cast<char>(key) - 'A'));
}

Qt::KeyboardModifiers QtModifiers(unsigned modifiers, Key key) {
  Qt::KeyboardModifiers m;
  if (key == Key::KeypadPlus || key == Key::KeypadMinus) m |= Qt::KeypadModifier;
  if (modifiers & ALT) m |= Qt::AltModifier;
  if (modifiers & SHIFT) m |= Qt::ShiftModifier;
  if (modifiers & CTRL) m |= Qt::ControlModifier;
  return m;
}

Qt::MouseButton QtButton(PointerButton b) {
  return b == PointerButton::Left ? Qt::LeftButton : Qt::RightButton;
}

// A menu's entries and its submenus' as Qt shows them: checkable actions carry a mark, and
// those of an exclusive group a radio mark.
std::vector<MenuEntrySeen> EntriesOf(const QMenu& menu) {
  std::vector<MenuEntrySeen> entries;
  for (const QAction* a : menu.actions()) {
    MenuEntrySeen e;
    e.text = a->isSeparator() ? "-" : a->text().toStdString();
    e.enabled = a->isEnabled();
    e.checked = a->isChecked();
    e.radio = a->actionGroup() != nullptr && a->actionGroup()->isExclusive();
    if (a->menu() != nullptr) e.submenu = EntriesOf(*a->menu());
    entries.push_back(e);
  }
  return entries;
}

// A dialog the window system keeps above the main window: transient for it.
bool TransientFor(const QWidget& dialog, const QWidget& window) {
  return dialog.windowHandle() != nullptr &&
         dialog.windowHandle()->transientParent() == window.windowHandle();
}

COLORREF Colour(const QColor& c) {
  return RGB(static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
             static_cast<std::uint8_t>(c.blue()));
}

class CQtWindowDriver : public IWindowDriver {
 public:
  INT_PTR Run(const std::function<void()>& script) override {
    m_s.beforeShow = [this](CQtDialogWindow& window) {
      m_last = &window;
      if (beforeShow) beforeShow();
    };
    return m_s.Run([&](CQtDialogWindow&) { script(); });
  }

  CAutomatonDlg& Dlg() override { return m_s.Dlg(); }
  CRect ControlRect(int id) override { return W().GetControlRect(id); }
  std::string Text(int id) override { return m_s.Text(id); }
  void Press(PointerButton b, CPoint at) override {
    QTest::mousePress(W().windowHandle(), QtButton(b), Qt::NoModifier, {at.x, at.y});
  }
  void Move(CPoint to) override { QTest::mouseMove(W().windowHandle(), {to.x, to.y}); }
  void Release(PointerButton b, CPoint at) override {
    QTest::mouseRelease(W().windowHandle(), QtButton(b), Qt::NoModifier, {at.x, at.y});
  }
  void DoubleClick(CPoint at) override {
    QTest::mouseDClick(W().windowHandle(), Qt::LeftButton, Qt::NoModifier, {at.x, at.y});
  }
  bool ClickAboutOkOver(CPoint over, const std::function<void()>& whileHeld) override;

  void Click(int id) override { m_s.Click(id); }
  void Type(int id, const std::string& text) override { m_s.Type(id, text); }
  void Focus(int id) override { m_s.Control(id)->setFocus(Qt::TabFocusReason); }
  void PressKey(Key key, unsigned modifiers = NO_MODIFIER) override {
    if (modifiers != NO_MODIFIER) {
      // In at the window system's end, so that mnemonics are looked up as for a real key.
      // A closed menu or dialog may leave no focus window, or a hidden one, on the offscreen
      // platform: the key then goes to the main window, as the window system would give it.
      QWindow* target = QGuiApplication::focusWindow();
      if (target == nullptr || !target->isVisible()) target = W().windowHandle();
      QTest::keyClick(target, QtKey(key, modifiers), QtModifiers(modifiers, key));
      return;
    }
    if (key == Key::Menu) {
      // X11 follows the Menu key's press with a request for a context menu at the keyboard's
      // place, which the offscreen platform leaves out: the driver makes it as X11 would.
      QWindow* target = QGuiApplication::focusWindow();
      if (target == nullptr || !target->isVisible()) target = W().windowHandle();
      QTest::keyPress(target, Qt::Key_Menu);
      QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(),
                                target->mapToGlobal(QPoint()));
      QCoreApplication::sendEvent(target, &request);
      QTest::keyRelease(target, Qt::Key_Menu);
      return;
    }
    // To the widget with the focus, or the active window when none has it, as Qt delivers it.
    // The offscreen platform activates no window again when a message box over a dialog has
    // closed, where a window manager would activate the dialog: the key goes to it then.
    QWidget* target = QApplication::focusWidget();
    if (target == nullptr) target = QApplication::activeWindow();
    if (QWidget* modal = QApplication::activeModalWidget(); target == nullptr && modal != nullptr)
      target = modal->focusWidget() != nullptr ? modal->focusWidget() : modal;
    ASSERT_NE(target, nullptr) << "no widget to take the key";
    QTest::keyClick(target, QtKey(key));
  }

  std::vector<ControlState> Controls() override {
    std::vector<ControlState> controls;
    for (const QWidget* w : ChildControls(W())) controls.push_back(StateOf(*w));
    return controls;
  }
  ControlState Control(int id) override {
    const QWidget* w = m_s.Control(id);
    if (w == nullptr) {
      ADD_FAILURE() << "no control " << id;
      return {};
    }
    return StateOf(*w);
  }
  int TextWidth(int id) override {
    const QWidget* w = m_s.Control(id);
    if (w == nullptr) {
      ADD_FAILURE() << "no control " << id;
      return 0;
    }
    return QFontMetrics(w->font()).horizontalAdvance(QString::fromStdString(TextOf(*w)));
  }
  int FocusedControl() override {
    const QWidget* w = W().focusWidget();
    return w != nullptr ? IdOf(*w) : 0;
  }
  bool Above(int upper, int lower) override {
    const QObjectList& children = W().children();
    // Qt stacks siblings in the order of their parent's list, the last on top.
    return children.indexOf(m_s.Control(upper)) > children.indexOf(m_s.Control(lower));
  }
  ProgressState Progress() override {
    auto* bar = m_s.ControlAs<QProgressBar>(IDC_PROGRESS);
    if (bar == nullptr) return {};
    return {bar->minimum(), bar->maximum(), bar->value()};
  }
  ShownPicture Grab() override {
    const QImage image = m_s.Grab();
    ShownPicture shown{image.width(), image.height(), {}};
    shown.pixels.reserve(static_cast<std::size_t>(image.width()) * image.height());
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) shown.pixels.push_back(CellAt(image, x, y));
    }
    return shown;
  }
  WindowFrame Frame() override {
    CQtDialogWindow& w = W();
    WindowFrame f;
    f.caption = w.windowTitle().toStdString();
    f.client = CSize{w.width(), w.height()};
    f.fixedSize = w.minimumSize() == w.maximumSize();
    f.minimizeBox = (w.windowFlags() & Qt::WindowMinimizeButtonHint) != 0;
    f.maximizeBox = (w.windowFlags() & Qt::WindowMaximizeButtonHint) != 0;
    f.systemMenu = w.SystemMenu() != nullptr;
    f.ownWindow = w.windowType() == Qt::Window && w.windowHandle()->transientParent() == nullptr &&
                  w.windowModality() == Qt::NonModal;
    f.offCentre = Off(w.frameGeometry().center(),
                      QGuiApplication::primaryScreen()->availableGeometry().center());
    return f;
  }
  bool Shown() override { return W().isVisible(); }

  std::vector<MenuEntrySeen> WindowMenuEntries() override { return EntriesOf(*W().SystemMenu()); }
  std::vector<std::string> WindowMenu() override {
    std::vector<std::string> items;
    for (const QAction* a : W().SystemMenu()->actions())
      items.push_back(a->isSeparator() ? "-" : a->text().toStdString());
    return items;
  }
  // A key that opens no menu is given a second to open one.
  std::optional<std::vector<std::string>> PopupMenuOpenedBy(Key key, unsigned modifiers) override {
    if (QApplication::activePopupWidget() != nullptr) ADD_FAILURE() << "a menu was open already";
    PressKey(key, modifiers);
    QMenu* menu = nullptr;
    if (!WaitUntil([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); },
                   1000))
      return std::nullopt;
    std::vector<std::string> items;
    for (const QAction* a : menu->actions())
      items.push_back(a->isSeparator() ? "-" : a->text().toStdString());
    menu->hide();
    return items;
  }
  void ChooseWindowMenuEntry(const std::string& text) override {
    QAction* entry = SystemMenuAction(W(), QString::fromStdString(text));
    ASSERT_NE(entry, nullptr) << "the window menu has no " << text;
    entry->trigger();
  }
  std::optional<DialogSeen> OpenAboutBox(DialogClosing how, bool& closed,
                                         const std::function<void()>& whileOpen) override;
  std::optional<bool> WindowMenuEntryEnabled(const std::string& text) override {
    const QAction* entry = SystemMenuAction(W(), QString::fromStdString(text));
    if (entry == nullptr) return std::nullopt;
    return entry->isEnabled();
  }
  std::optional<DialogSeen> WithOwnDialog(const std::function<void()>& open,
                                          const std::function<void()>& inside) override {
    std::optional<DialogSeen> seen;
    WithModal<CQtDialogWindow>(open, [&](CQtDialogWindow& dialog) {
      seen = Seen(dialog);
      inside();
      if (dialog.isVisible() && QApplication::activeModalWidget() == &dialog)
        static_cast<QDialog&>(dialog).reject();
    });
    return seen;
  }
  // A menu is a popup widget, the rest modal widgets over the main window.
  bool WithSomethingUp(const std::function<void()>& open,
                       const std::function<void()>& whileUp) override {
    QWidget* const below = QApplication::activeModalWidget();
    bool handled = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (handled) return;
      QWidget* up = QApplication::activePopupWidget();
      if (QWidget* modal = QApplication::activeModalWidget(); up == nullptr && modal != below)
        up = modal;
      if (up == nullptr) return;
      handled = true;
      whileUp();
      if (auto* dialog = qobject_cast<QDialog*>(up)) {
        dialog->reject();
      } else {
        up->hide();
      }
    });
    poll.start(5);
    open();
    // Qt delivers the input at once: what it brings up is up, or about to be, when open() returns.
    WaitUntil([&] { return handled; }, 500);
    poll.stop();
    return handled;
  }
  std::optional<DialogSeen> DialogUp() override {
    auto* dialog = dynamic_cast<CQtDialogWindow*>(QApplication::activeModalWidget());
    if (dialog == nullptr || dialog == &W()) return std::nullopt;
    return Seen(*dialog);
  }
  void TypeAtFocus(const std::string& text) override {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << "no widget has the keyboard";
    QTest::keyClicks(focus, QString::fromStdString(text));
  }
  std::optional<MessageBoxSeen> AnswerNextMessageBox(const std::function<void()>& open) override {
    MessageBoxSeen seen;
    const bool shown = WithModal<QMessageBox>(open, [&](QMessageBox& box) {
      seen.caption = box.windowTitle().toStdString();
      seen.text = box.text().toStdString();
      seen.icon = box.icon() == QMessageBox::Warning       ? "warning"
                  : box.icon() == QMessageBox::Information ? "information"
                                                           : "none";
      seen.okOnly = box.standardButtons() == QMessageBox::Ok;
      seen.ownedByMain = TransientFor(box, W());
      box.button(QMessageBox::Ok)->click();
    });
    if (!shown) return std::nullopt;
    return seen;
  }
  int AnswerMessageBoxesDuring(const std::function<void()>& during) override {
    QWidget* const below = QApplication::activeModalWidget();
    int answered = 0;
    QTimer dismiss;
    QObject::connect(&dismiss, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box != nullptr && box != below) {
        ++answered;
        box->button(QMessageBox::Ok)->click();
      }
    });
    dismiss.start(5);
    during();
    dismiss.stop();
    return answered;
  }
  std::optional<ChooserSeen> ChooseColourInChooser(const std::function<void()>& open,
                                                   std::optional<COLORREF> colour) override {
    ChooserSeen seen;
    const bool shown = WithModal<QColorDialog>(open, [&](QColorDialog& chooser) {
      // Qt's own chooser, not the desktop's, so that it is a widget of this program.
      EXPECT_TRUE(chooser.testOption(QColorDialog::DontUseNativeDialog));
      seen.start = Colour(chooser.currentColor());
      seen.ownedByMain = TransientFor(chooser, W());
      const COLORREF picked = colour.value_or(RGB(0, 0, 255));
      chooser.setCurrentColor(QColor(GetRValue(picked), GetGValue(picked), GetBValue(picked)));
      if (colour) {
        chooser.accept();
      } else {
        chooser.reject();
      }
    });
    if (!shown) return std::nullopt;
    return seen;
  }
  // Puts the whole path into the dialog's name field, as a user typing it would. selectFile
  // alone is not enough: it sets the field from the dialog's file model, which fills in on a
  // thread of its own, and while the model is still loading the field can stay empty, so that
  // accepting the dialog opens the folder instead of taking the file.
  static void TypePath(QFileDialog& dialog, const std::string& path) {
    const QString text = QString::fromStdString(path);
    dialog.selectFile(text);
    if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
      name->setText(text);
    }
  }
  // The entries of the dialog's list of types, from the top.
  static std::vector<std::string> ListedTypes(const QFileDialog& dialog) {
    std::vector<std::string> listed;
    if (const auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))) {
      for (int k = 0; k < types->count(); ++k) listed.push_back(types->itemText(k).toStdString());
    }
    return listed;
  }
  // Chooses the entry of this name in the dialog's list of types, as a click on it would.
  static void ChooseType(QFileDialog& dialog, const std::string& type) {
    auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(types, nullptr) << "the dialog has no list of types";
    const int index = types->findText(QString::fromStdString(type));
    ASSERT_GE(index, 0) << "the list of types has no " << type;
    types->setCurrentIndex(index);
    emit types->activated(index);
  }
  std::optional<FileDialogSeen> ChooseFileInDialog(
      const std::function<void()>& open, std::optional<std::string> path,
      const std::optional<std::string>& type = std::nullopt) override {
    FileDialogSeen seen;
    const bool shown = WithModal<QFileDialog>(open, [&](QFileDialog& dialog) {
      EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
      EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
      seen.caption = dialog.windowTitle().toStdString();
      seen.types = ListedTypes(dialog);
      seen.ownedByMain = TransientFor(dialog, W());
      if (!path) {
        dialog.reject();
        return;
      }
      if (type) ChooseType(dialog, *type);
      TypePath(dialog, *path);
      // QFileDialog keeps its accept() protected; the dialog's public one reaches it.
      static_cast<QDialog&>(dialog).accept();
      seen.taken = !dialog.isVisible();
      if (!seen.taken) dialog.reject();
    });
    if (!shown) return std::nullopt;
    return seen;
  }
  // The names the dialog's list shows: its rows under the folder shown that it offers, read once
  // the folder's listing has loaded.
  std::optional<std::vector<std::string>> FilesListedInDialog(const std::function<void()>& open,
                                                              const std::string& folder,
                                                              const std::string& type) override {
    std::vector<std::string> names;
    const bool shown = WithModal<QFileDialog>(open, [&](QFileDialog& dialog) {
      auto* model = dialog.findChild<QFileSystemModel*>();
      auto* list = dialog.findChild<QListView*>(QStringLiteral("listView"));
      if (model == nullptr || list == nullptr) {
        ADD_FAILURE() << "the dialog has no file list";
        dialog.reject();
        return;
      }
      bool loaded = false;
      const QString path = QString::fromStdString(folder);
      QObject::connect(
          model, &QFileSystemModel::directoryLoaded, &dialog, [&](const QString& done) {
            loaded = loaded ||
                     QFileInfo(done).canonicalFilePath() == QFileInfo(path).canonicalFilePath();
          });
      dialog.setDirectory(path);
      // A folder an earlier dialog listed is known to the model already: it has its rows at once
      // and is not loaded again.
      EXPECT_TRUE(WaitUntil([&] { return loaded || model->rowCount(model->index(path)) > 0; }))
          << "the folder was not listed";
      ChooseType(dialog, type);
      // The list filters the model's rows again after the type changed.
      ServeEventsFor(200);
      const QModelIndex root = list->rootIndex();
      const QAbstractItemModel* shownRows = list->model();
      for (int row = 0; row < shownRows->rowCount(root); ++row) {
        const QModelIndex index = shownRows->index(row, 0, root);
        if (shownRows->flags(index) & Qt::ItemIsEnabled)
          names.push_back(index.data().toString().toStdString());
      }
      std::sort(names.begin(), names.end());
      dialog.reject();
    });
    if (!shown) return std::nullopt;
    return names;
  }
  std::optional<SaveDialogSeen> SaveFileInDialog(const std::function<void()>& open,
                                                 std::optional<std::string> path) override {
    SaveDialogSeen seen;
    const bool shown = WithModal<QFileDialog>(open, [&](QFileDialog& dialog) {
      EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
      EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
      EXPECT_FALSE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
      if (const auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        seen.suggestedName = name->text().toStdString();
      seen.types = ListedTypes(dialog);
      seen.ownedByMain = TransientFor(dialog, W());
      if (!path) {
        dialog.reject();
        return;
      }
      // The question about replacing a file comes up inside accept(), and is answered Yes.
      QTimer answer;
      QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || box->button(QMessageBox::Yes) == nullptr) return;
        seen.askedToReplace = true;
        box->button(QMessageBox::Yes)->click();
      });
      answer.start(5);
      TypePath(dialog, *path);
      static_cast<QDialog&>(dialog).accept();
      answer.stop();
      seen.taken = !dialog.isVisible();
      if (!seen.taken) dialog.reject();
    });
    if (!shown) return std::nullopt;
    return seen;
  }
  // In at the window system's end of Qt, the window's QWindow, as a drag from another program
  // comes: Qt finds the widget under the point that takes drops. The items reach the window
  // once the drop has been answered, as a posted event, which is served before this returns.
  bool DropItems(const std::vector<CDroppedItem>& items, CPoint at) override {
    // A local path is sent by its bytes, each that is not plain ASCII escaped, as a file
    // manager names a file whose name is no UTF-8.
    QList<QUrl> urls;
    for (const CDroppedItem& item : items) {
      const QByteArray text = QByteArray::fromStdString(item.text);
      urls.append(item.local ? QUrl::fromEncoded("file://" + text.toPercentEncoding("/"))
                             : QUrl(QString::fromUtf8(text)));
    }
    // File managers offer the addresses as text as well, which a text field would take.
    QMimeData data;
    data.setUrls(urls);
    QStringList lines;
    for (const QUrl& url : urls) lines.append(url.toString());
    data.setText(lines.join(QLatin1Char('\n')));
    QWindow* window = W().windowHandle();
    const QPoint p(at.x, at.y);
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    QDragEnterEvent enter(p, offered, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    QDragMoveEvent move(p, offered, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &move);
    const bool taken = move.isAccepted() && move.dropAction() != Qt::IgnoreAction;
    // A move would have the program the files came from remove them.
    if (taken) {
      EXPECT_EQ(move.dropAction(), Qt::CopyAction);
    }
    QDropEvent drop(QPointF(p), offered, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &drop);
    QCoreApplication::sendPostedEvents();
    return taken;
  }
  void End(Ending how) override {
    switch (how) {
      case Ending::EscKey:
        PressKey(Key::Escape);
        break;
      case Ending::CloseBox:
        // As the window system asks when its close button is pressed.
        W().windowHandle()->close();
        break;
      case Ending::SystemMenuClose: {
        QAction* close = SystemMenuAction(W(), QStringLiteral("&Close"));
        ASSERT_NE(close, nullptr) << "the window menu has no Close";
        close->trigger();
        break;
      }
      case Ending::CloseMessage:
        W().close();
        break;
    }
  }

  void MoveTo(CPoint screen) override {
    W().move(screen.x, screen.y);
    ServeEventsFor(20);
  }
  void EnterWithTheDefaultButtonLocked() override {
    // The key on the window itself, as Qt hands it on when the focus widget does not take it.
    QTest::keyClick(&W(), Qt::Key_Return);
  }

  std::size_t OpenWindows() override { return m_s.Platform().OpenWindows().size(); }
  bool WorkerLeft() override { return m_s.Platform().WorkersRunning(m_last); }
  std::vector<std::string> ShownWindows() override {
    std::vector<std::string> shown;
    for (const QWidget* w : QApplication::topLevelWidgets()) {
      if (w->isVisible()) shown.push_back(w->metaObject()->className());
    }
    return shown;
  }
  // The Qt layer lays its dialogs out at the standard metrics; a window frame it can only
  // estimate on the offscreen platform. It gives the focus back only to the first tab stop it
  // opened with, not to a control that lost it to a job's lock.
  LayerFacts Facts() override { return {CSize{6, 13}, 3, false, true}; }

 private:
  CQtDialogWindow& W() const { return *m_s.Window(); }
  DialogSeen Seen(CQtDialogWindow& dialog) {
    DialogSeen seen;
    seen.caption = dialog.windowTitle().toStdString();
    seen.client = CSize{dialog.width(), dialog.height()};
    for (const QWidget* w : ChildControls(dialog)) {
      seen.controls.push_back(StateOf(*w));
      if (qobject_cast<const QLabel*>(w) != nullptr) seen.texts.push_back(TextOf(*w));
    }
    seen.offCentre = Off(dialog.frameGeometry().center(), W().frameGeometry().center());
    seen.ownedByMain = dialog.parentWidget() == &W() && TransientFor(dialog, W());
    seen.mainBlocked = QApplication::activeModalWidget() == &dialog;
    seen.openWindows = m_s.Platform().OpenWindows().size();
    return seen;
  }

  GuiSession m_s;
  const CQtDialogWindow* m_last = nullptr;
};

std::optional<DialogSeen> CQtWindowDriver::OpenAboutBox(DialogClosing how, bool& closed,
                                                        const std::function<void()>& whileOpen) {
  closed = false;
  QAction* entry = SystemMenuAction(W(), QStringLiteral("&About Mottle..."));
  if (entry == nullptr) return std::nullopt;
  std::optional<DialogSeen> seen;
  WithModal<CQtDialogWindow>([&] { entry->trigger(); },
                             [&](CQtDialogWindow& about) {
                               seen = Seen(about);
                               if (whileOpen) whileOpen();
                               if (const auto key = ClosingKey(how)) {
                                 // To the box's own focus, which the box may not yet have
                                 // been given as the active window on a loaded machine.
                                 QWidget* focus = about.focusWidget();
                                 QTest::keyClick(focus != nullptr ? focus : &about, QtKey(*key));
                               } else if (how == DialogClosing::OkButton) {
                                 static_cast<QPushButton*>(about.ControlWidget(IDOK))->click();
                               } else {
                                 about.windowHandle()->close();
                               }
                               closed = WaitUntil([&] { return !about.isVisible(); }, 3000);
                             });
  closed = closed && QApplication::activeModalWidget() == nullptr;
  return seen;
}

bool CQtWindowDriver::ClickAboutOkOver(CPoint over, const std::function<void()>& whileHeld) {
  // At the screen's origin client and screen coordinates agree, so a point taken from the
  // About box lands on the picture however it is mapped.
  W().move(0, 0);
  QAction* entry = SystemMenuAction(W(), QStringLiteral("&About Mottle..."));
  if (entry == nullptr) return false;
  bool closed = false;
  const bool opened = WithModal<CQtDialogWindow>(
      [&] { entry->trigger(); },
      [&](CQtDialogWindow& about) {
        auto* ok = dynamic_cast<QPushButton*>(about.ControlWidget(IDOK));
        ASSERT_NE(ok, nullptr);
        const QPoint okCentre = ok->geometry().center();
        about.move(about.pos() + W().mapToGlobal(QPoint(over.x, over.y)) -
                   about.mapToGlobal(okCentre));
        ServeEventsFor(20);
        QWindow* handle = about.windowHandle();
        QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, okCentre);
        QTest::mouseMove(handle, okCentre + QPoint(2, 1));
        QTest::mouseMove(handle, okCentre + QPoint(1, 2));
        whileHeld();
        QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, okCentre + QPoint(1, 2));
        closed = WaitUntil([&] { return !about.isVisible(); });
      });
  return opened && closed;
}

}  // namespace

std::unique_ptr<IWindowDriver> MakeWindowDriver() {
  return std::make_unique<CQtWindowDriver>();
}

CImageLoadResult LoadPictureFile(const std::string& path, const CPictureRequest& request) {
  CQtPlatform platform;
  return platform.LoadPictureFile(path, request);
}

IPictureCodec& LayerPictureCodec() {
  static CQtPictureCodec codec;
  return codec;
}

MadeNotAPicture MakeNotAPicture(NotAPicture kind, const std::string& folder,
                                const std::string& extension,
                                const std::vector<std::uint8_t>& start) {
  const std::string inFolder = folder + "/chosen" + extension;
  switch (kind) {
    case NotAPicture::Fifo:
      EXPECT_EQ(::mkfifo(inFolder.c_str(), 0600), 0);
      return {inFolder, nullptr};
    case NotAPicture::DevZero:
      return {"/dev/zero", nullptr};
    case NotAPicture::DevRandom:
      return {"/dev/urandom", nullptr};
    case NotAPicture::Folder:
      EXPECT_TRUE(std::filesystem::create_directory(inFolder));
      return {inFolder, nullptr};
    case NotAPicture::Sparse:
      EXPECT_TRUE(SaveBmpFile(inFolder, start));
      std::filesystem::resize_file(inFolder, SPARSE_PICTURE_FILE_BYTES);
      return {inFolder, nullptr};
    default:
      ADD_FAILURE() << "no such thing on this system";
      return {inFolder, nullptr};
  }
}
