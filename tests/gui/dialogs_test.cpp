// The dialogs the main window opens, each on its real Qt implementation: the About box from the
// system menu, the help message, the pen fields' warning, the colour chooser and the file-open
// dialog with the picture it brings in.
#include <QColorDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest/QTest>

#include <fstream>
#include <optional>
#include <string>
#include <utility>

#include "core/cell_grid.h"
#include "tests/gui/gui_session.h"
#include "tests/support/bmp_writer.h"

namespace {

// A dialog the window system keeps above the main window: transient for it.
bool TransientFor(const QWidget& dialog, const QWidget& window) {
  // A widget has no window handle until its native window exists, so the null test must come
  // before the call through it.
  return dialog.windowHandle() != nullptr &&
         dialog.windowHandle()->transientParent() == window.windowHandle();
}

// The main window as the About box must leave it.
struct MainWindowState {
  QString caption;
  std::string generation;
  bool idle;
  // The defaulted comparison covers each member, so a field added here is checked by the About box
  // test without further work.
  friend bool operator==(const MainWindowState&, const MainWindowState&) = default;
};

MainWindowState StateOf(const GuiSession& s) {
  return {s.Window()->windowTitle(), s.Text(IDC_GENERATION), s.Idle()};
}

// One way to close the box. The action is a plain function pointer, so the lambdas in the table
// cannot capture and must reach everything through the box they are given.
struct AboutClosing {
  const char* name;
  void (*close)(CQtDialogWindow& about);
};

// Enter and Esc are sent to whichever widget has the focus, so these two entries depend on the box
// having a focused control when they run.
const AboutClosing ABOUT_CLOSINGS[] = {
    {"OK",
     [](CQtDialogWindow& about) { static_cast<QPushButton*>(about.ControlWidget(IDOK))->click(); }},
    {"Enter", [](CQtDialogWindow& about) { PressKey(about.focusWidget(), Qt::Key_Return); }},
    {"Esc", [](CQtDialogWindow& about) { PressKey(about.focusWidget(), Qt::Key_Escape); }},
    {"close box", [](CQtDialogWindow& about) { about.close(); }},
};

TEST(AboutBox, OpensFromTheSystemMenuAndClosesEveryWay) {
  GuiSession s;
  s.Run([&](CQtDialogWindow& window) {
    QAction* entry = SystemMenuAction(window, QStringLiteral("&About Mottle..."));
    ASSERT_NE(entry, nullptr);
    const QList<QAction*> items = window.SystemMenu()->actions();
    // The separator check below indexes size() - 2, which needs at least two entries.
    ASSERT_GE(items.size(), 2);
    EXPECT_EQ(items.back(), entry) << "the About entry is the menu's last item";
    EXPECT_TRUE(items[items.size() - 2]->isSeparator()) << "below a separator";

    // Taken once, before the first opening, and compared after each closing, so a change that
    // builds up over several rounds is caught too.
    const MainWindowState before = StateOf(s);
    // Closing it one way after another also shows that it opens again, built afresh.
    for (const AboutClosing& way : ABOUT_CLOSINGS) {
      SCOPED_TRACE(way.name);
      // The first function opens the box and the second works on it while it is open; the result
      // tells whether a box of this type appeared at all.
      const bool opened = WithModal<CQtDialogWindow>(
          [&] { entry->trigger(); },
          [&](CQtDialogWindow& about) {
            EXPECT_EQ(about.windowTitle().toStdString(), "About Mottle");
            EXPECT_EQ(about.size(), QSize(353, 89));
            auto* version = about.findChild<QLabel*>(QStringLiteral("static1"));
            ASSERT_NE(version, nullptr);
            EXPECT_EQ(version->text().toStdString(), "Mottle Version 1.0");
            auto* ok = dynamic_cast<QPushButton*>(about.ControlWidget(IDOK));
            ASSERT_NE(ok, nullptr);
            EXPECT_EQ(ok->text().toStdString(), "OK");
            EXPECT_TRUE(ok->isDefault());
            EXPECT_EQ(about.focusWidget(), ok);
            // Frame rectangles include the title bar and borders, so this compares the windows as
            // the user sees them. Up to three pixels off on either axis still passes.
            const QPoint off = about.frameGeometry().center() - window.frameGeometry().center();
            EXPECT_TRUE(std::abs(off.x()) <= 3 && std::abs(off.y()) <= 3)
                << "centred over the main window, not " << off.x() << "," << off.y() << " off";
            // The parent widget is Qt's own ownership, while the transient parent on the next line
            // is what the window system is told; each is checked by itself.
            EXPECT_EQ(about.parentWidget(), &window) << "owned by the main window";
            EXPECT_EQ(about.windowHandle()->transientParent(), window.windowHandle());
            EXPECT_EQ(QApplication::activeModalWidget(), &about) << "modal over the window";
            EXPECT_EQ(s.Platform().OpenWindows().size(), 2u);
            // Closing comes last because the checks above need the box open and focused.
            way.close(about);
          });
      EXPECT_TRUE(opened) << "the About box did not open";
      EXPECT_EQ(s.Platform().OpenWindows().size(), 1u) << "the About box did not close";
      EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "something modal is left open";
      EXPECT_TRUE(StateOf(s) == before) << "the About box changed the main window";
    }
  });
}

TEST(SystemMenu, AltSpaceOpensItWithTheAboutEntry) {
  GuiSession s;
  s.Run([&](CQtDialogWindow& window) {
    QMenu* menu = window.SystemMenu();
    EXPECT_FALSE(menu->isVisible());
    // The key goes to the focused control, not to the window itself, so the shortcut must work
    // while a control has the focus.
    QTest::keyClick(window.focusWidget(), Qt::Key_Space, Qt::AltModifier);
    EXPECT_TRUE(WaitUntil([&] { return menu->isVisible(); })) << "Alt+Space showed no menu";
    EXPECT_NE(SystemMenuAction(window, QStringLiteral("&About Mottle...")), nullptr);
    menu->hide();
  });
}

TEST(AboutBox, LeavesARunningAutoJobRunning) {
  GuiSession s;
  s.Run([&](CQtDialogWindow& window) {
    s.Click(IDC_AUTO);
    // Auto must have produced a generation before the box opens; otherwise a job that had not yet
    // started could not be told from one the box held up.
    ASSERT_TRUE(WaitUntil([&] { return GenerationLabel(s) >= 1; }));
    const bool opened = WithModal<CQtDialogWindow>(
        [&] { SystemMenuAction(window, QStringLiteral("&About Mottle..."))->trigger(); },
        [&](CQtDialogWindow& about) {
          // The starting figure is read with the box already open, so the progress counted happens
          // under it: a label showing 4 must reach 7 before the box is closed.
          const int shown = GenerationLabel(s);
          EXPECT_TRUE(WaitUntil([&] { return GenerationLabel(s) >= shown + 3; }))
              << "Auto stood still while the About box was open";
          about.close();
        });
    EXPECT_TRUE(opened);
    // A second click on the same button ends Auto, and the wait lets the job finish before the
    // session ends.
    s.Click(IDC_AUTO);
    EXPECT_TRUE(s.WaitIdle());
  });
}

TEST(Help, F1SaysThatNoHelpIsAvailable) {
  GuiSession s;
  s.Run([&](CQtDialogWindow& window) {
    const bool shown = WithModal<QMessageBox>(
        [&] { PressKey(window.focusWidget(), Qt::Key_F1); },
        [&](QMessageBox& box) {
          EXPECT_EQ(box.windowTitle().toStdString(), "Mottle");
          EXPECT_TRUE(TransientFor(box, window));
          EXPECT_TRUE(box.text().contains(QStringLiteral("no help"), Qt::CaseInsensitive))
              << box.text().toStdString();
          box.button(QMessageBox::Ok)->click();
        });
    EXPECT_TRUE(shown) << "F1 showed nothing";
    EXPECT_TRUE(window.isVisible()) << "help ended the window";
  });
}

// F1 is help only on its own: with Shift, Ctrl or Alt held it opens nothing.
TEST(Help, F1WithAModifierOpensNothing) {
  GuiSession s;
  s.Run([&](CQtDialogWindow& window) {
    for (Qt::KeyboardModifier modifier :
         {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier}) {
      // Here the handler is not expected to run, and a false result is the pass. If a box does
      // open, the handler records the failure and dismisses it so the remaining modifiers are
      // still tried.
      const bool shown = WithModal<QMessageBox>(
          [&] { QTest::keyClick(window.focusWidget(), Qt::Key_F1, modifier); },
          [&](QMessageBox& box) {
            ADD_FAILURE() << "F1 with modifier " << modifier << " opened "
                          << box.text().toStdString();
            box.reject();
          });
      EXPECT_FALSE(shown) << "with modifier " << modifier;
    }
    EXPECT_TRUE(window.isVisible());
  });
}

// Pen fields holding bad text when "&Fill" reads them.
struct BadPen {
  const char* name;
  const char* r;
  const char* g;
  const char* b;
  // Control ID of the field that must get the focus once the warning is closed.
  int offending;
  COLORREF penAfter;  // the bytes the exchange took before it stopped
};

// Adds nothing to the fixture but the parameter type; each BadPen in the list below becomes a test
// of its own.
class BadPenFields : public ::testing::TestWithParam<BadPen> {};

TEST_P(BadPenFields, WarnFocusTheFieldAndFillWithTheBytesAsTheyStand) {
  const BadPen c = GetParam();
  GuiSession s;
  s.Run([&](CQtDialogWindow& window) {
    s.Type(IDC_PEN_R, c.r);
    s.Type(IDC_PEN_G, c.g);
    s.Type(IDC_PEN_B, c.b);
    const bool warned = WithModal<QMessageBox>(
        [&] { s.Click(IDC_FILL); },
        [&](QMessageBox& box) {
          EXPECT_EQ(box.text().toStdString(), "Please enter an integer between 0 and 255.");
          EXPECT_EQ(box.windowTitle().toStdString(), "Mottle");
          EXPECT_EQ(box.icon(), QMessageBox::Warning);
          EXPECT_EQ(box.standardButtons(), QMessageBox::Ok);
          EXPECT_TRUE(TransientFor(box, window));
          box.button(QMessageBox::Ok)->click();
        });
    EXPECT_TRUE(warned);
    auto* field = s.ControlAs<QLineEdit>(c.offending);
    EXPECT_EQ(window.focusWidget(), field);
    EXPECT_EQ(field->selectedText(), field->text()) << "the whole text is selected";
    // Needed beside the check above, since an empty field would also have a selection equal to its
    // text.
    EXPECT_FALSE(field->text().isEmpty());
    // The fields are taken in the order red, green, blue up to the bad one. With "12", "abc", "20"
    // red becomes 12, green stops the exchange and blue keeps 0 although its text is valid, giving
    // RGB(12, 0, 0).
    EXPECT_EQ(RGB(s.Dlg().m_penR, s.Dlg().m_penG, s.Dlg().m_penB), c.penAfter);
    EXPECT_TRUE(LiveAreaIs(s.Dlg(), c.penAfter)) << "Fill carries on after the warning";
  });
}

// One case stops at each field. The last is a proper number that is merely above 255, so range is
// tested as well as syntax. The names become part of the test names and must hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    PenFields, BadPenFields,
    ::testing::Values(BadPen{"LettersInRed", "abc", "0", "0", IDC_PEN_R, RGB(0, 0, 0)},
                      BadPen{"LettersInGreen", "12", "abc", "20", IDC_PEN_G, RGB(12, 0, 0)},
                      BadPen{"TooLargeInBlue", "1", "2", "300", IDC_PEN_B, RGB(1, 2, 0)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ColourChooser, ConfirmedBlueGoesToThePenFields) {
  GuiSession s;
  s.Run([&](CQtDialogWindow& window) {
    const bool opened = WithModal<QColorDialog>(
        [&] { s.Click(IDC_COLOR); },
        [&](QColorDialog& chooser) {
          EXPECT_TRUE(chooser.testOption(QColorDialog::DontUseNativeDialog));
          EXPECT_TRUE(TransientFor(chooser, window));
          EXPECT_EQ(chooser.currentColor(), QColor(0, 0, 0)) << "starts from the black pen";
          // Setting the colour and accepting stands in for the user's pick and the OK button.
          chooser.setCurrentColor(QColor(0, 0, 255));
          chooser.accept();
        });
    ASSERT_TRUE(opened);
    EXPECT_EQ(s.Text(IDC_PEN_R), "0");
    EXPECT_EQ(s.Text(IDC_PEN_G), "0");
    EXPECT_EQ(s.Text(IDC_PEN_B), "255");
    s.Click(IDC_FILL);
    // A COLORREF holds blue in its high byte and red in its low byte, so 0xFF0000 is blue, the
    // same colour as QColor(0, 0, 255).
    EXPECT_TRUE(LiveAreaIs(s.Dlg(), 0xFF0000));
    EXPECT_EQ(CellAt(s.Grab(), 100, 100), 0xFF0000u) << "the window shows blue";
    EXPECT_TRUE(window.isVisible());
  });
}

TEST(ColourChooser, CancelChangesNothing) {
  GuiSession s;
  s.Run([&](CQtDialogWindow&) {
    // The leading zeros make a rewrite visible: the value is 7 either way, but a field filled
    // again from the number would read "7".
    s.Type(IDC_PEN_R, "007");
    s.Type(IDC_PEN_G, "8");
    s.Type(IDC_PEN_B, "9");
    const bool opened = WithModal<QColorDialog>([&] { s.Click(IDC_COLOR); },
                                                [&](QColorDialog& chooser) {
                                                  EXPECT_EQ(chooser.currentColor(), QColor(7, 8, 9))
                                                      << "starts from the fields";
                                                  chooser.setCurrentColor(QColor(0, 0, 255));
                                                  chooser.reject();
                                                });
    ASSERT_TRUE(opened);
    EXPECT_EQ(s.Text(IDC_PEN_R), "007") << "the fields are not rewritten";
    EXPECT_EQ(s.Text(IDC_PEN_G), "8");
    EXPECT_EQ(s.Text(IDC_PEN_B), "9");
    // The pen does take the fields' values despite the cancel, because they are read to give the
    // chooser its starting colour.
    EXPECT_EQ(RGB(s.Dlg().m_penR, s.Dlg().m_penG, s.Dlg().m_penB), RGB(7, 8, 9));
    EXPECT_TRUE(LiveAreaIs(s.Dlg(), CELL_WHITE));
  });
}

// Answers the file-open dialog with a path, or cancels it when the path is empty.
std::function<void(QFileDialog&)> Choose(const QString& path) {
  // The path is captured by value because the returned function can outlive the caller's string,
  // for example the temporary QString() in the cancel test.
  return [path](QFileDialog& dialog) {
    EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
    if (path.isEmpty()) {
      dialog.reject();
      return;
    }
    dialog.selectFile(path);
    // QFileDialog keeps its accept() protected; the dialog's public one reaches it.
    static_cast<QDialog&>(dialog).accept();
  };
}

// Pixels are stored row by row. Red runs from 10 to 170 across and green from 20 to 200 down, so
// all fifteen colours differ and a swapped or shifted pixel shows; none is white, which the count
// of changed cells relies on.
BmpPicture SmallPicture() {
  BmpPicture p{5, 3, {}};
  for (int j = 0; j < p.height; ++j) {
    for (int i = 0; i < p.width; ++i) p.pixels.push_back(RGB(40 * i + 10, 90 * j + 20, 200));
  }
  return p;
}

TEST(FileDialog, ConfirmedBitmapLandsCentred) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("small.bmp"));
  const BmpPicture picture = SmallPicture();
  ASSERT_TRUE(SaveBmpFile(path.toStdString(), BmpBytes(picture, 24)));

  GuiSession s;
  s.Run([&](CQtDialogWindow&) {
    ASSERT_TRUE(WithModal<QFileDialog>([&] { s.Click(IDC_LOAD_IMAGE); }, Choose(path)));
    // (372 - 5) / 2 and (297 - 3) / 2.
    const int x0 = 183, y0 = 147;
    const CAutomatonDlg& dlg = s.Dlg();
    const QImage shown = s.Grab();
    for (int j = 0; j < picture.height; ++j) {
      for (int i = 0; i < picture.width; ++i) {
        EXPECT_EQ(dlg.m_cells[CellIndex(x0 + i, y0 + j)], picture.At(i, j)) << i << "," << j;
        // The field's first cell is drawn at window pixel (13, 13), hence the offset; this checks
        // the painting as well as the stored cells.
        EXPECT_EQ(CellAt(shown, 13 + x0 + i, 13 + y0 + j), picture.At(i, j)) << i << "," << j;
      }
    }
    int changed = 0;
    for (int x = 0; x < dlg.m_width; ++x) {
      for (int y = 0; y < dlg.m_height; ++y) changed += dlg.m_cells[CellIndex(x, y)] != CELL_WHITE;
    }
    // The loop above proves the fifteen picture cells right, so a total of exactly 5 * 3 leaves no
    // room for a change elsewhere.
    EXPECT_EQ(changed, picture.width * picture.height) << "cells outside the picture changed";
    EXPECT_EQ(s.Text(IDC_GENERATION), "0");
  });
}

// A 1-bit picture of `width` x 4096 pixels whose index changes along both axes, so a shifted
// or flipped placement shows: index 1 where exactly one of i % 3 and j % 5 is zero.
constexpr COLORREF WIDE_0 = RGB(200, 10, 10), WIDE_1 = RGB(10, 10, 200);
bool WideIndex(int i, int j) {
  // Comparing two bools with != is an exclusive or: (0, 0) gives 0 because both remainders are
  // zero, (3, 1) gives 1.
  return (i % 3 == 0) != (j % 5 == 0);
}
// Chooses path in the file dialog and answers the warning that follows; returns the warning's
// caption and text, or nothing when no warning came.
std::optional<std::pair<QString, QString>> WarningOnLoading(GuiSession& s, const QString& path) {
  std::pair<QString, QString> told;
  // The calls are nested because the warning comes out of the same click that opened the file
  // dialog: the inner call answers the file dialog, and the outer one then meets the message box.
  const bool warned = WithModal<QMessageBox>(
      [&] { EXPECT_TRUE(WithModal<QFileDialog>([&] { s.Click(IDC_LOAD_IMAGE); }, Choose(path))); },
      [&](QMessageBox& box) {
        told = {box.windowTitle(), box.text()};
        box.button(QMessageBox::Ok)->click();
      });
  // Nothing is returned when no box came, which keeps that case apart from a box with empty texts.
  if (!warned) return std::nullopt;
  return told;
}

QString WriteWidePicture(const QTemporaryDir& dir, int width) {
  const QString path = dir.filePath(QStringLiteral("wide.bmp"));
  BmpLayout layout;
  // One bit a pixel keeps the file small: 4096 pixels take 512 bytes a row, so 4096 rows come to 2
  // MiB.
  layout.bitsPerPixel = 1;
  layout.palette = {WIDE_0, WIDE_1};
  const auto rows = BmpRows(width, 4096, 1, BmpRowOrder::BottomUp,
                            [](int i, int j) { return WideIndex(i, j) ? 1u : 0u; });
  // EXPECT rather than ASSERT, because a fatal assertion returns without a value and so cannot be
  // used in a function that returns one.
  EXPECT_TRUE(SaveBmpFile(path.toStdString(), BmpFile(layout, width, 4096, rows)));
  return path;
}

// The program's own limit, through the window's own reading: 4096 x 4096 pixels load and land
// with their middle in the middle of the field; one column more is refused by its size.
TEST(FileDialog, TheLargestPictureLoadsAroundItsMiddle) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = WriteWidePicture(dir, 4096);
  GuiSession s;
  s.Run([&](CQtDialogWindow&) {
    ASSERT_TRUE(WithModal<QFileDialog>([&] { s.Click(IDC_LOAD_IMAGE); }, Choose(path)));
    const CAutomatonDlg& dlg = s.Dlg();
    // Both offsets are negative, as the picture is larger than the field. With 372 x 297 cells
    // they are -1862 and -1899, the half being cut towards zero, so cell (0, 0) holds picture
    // pixel (1862, 1899).
    const int x0 = (dlg.m_width - 4096) / 2, y0 = (dlg.m_height - 4096) / 2;
    // Mismatches are counted and reported once, since a misplaced picture could otherwise print a
    // failure for a large share of the 110,484 cells.
    int wrong = 0;
    for (int x = 0; x < dlg.m_width; ++x) {
      for (int y = 0; y < dlg.m_height; ++y) {
        const COLORREF want = WideIndex(x - x0, y - y0) ? WIDE_1 : WIDE_0;
        wrong += dlg.m_cells[CellIndex(x, y)] != want;
      }
    }
    EXPECT_EQ(wrong, 0) << "cells that do not hold the picture's middle";
  });
}

TEST(FileDialog, APictureOverTheLimitIsRefusedByItsSize) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // 4097 * 4096 is 16,781,312 pixels, one column of 4096 above the limit.
  const QString path = WriteWidePicture(dir, 4097);
  GuiSession s;
  s.Run([&](CQtDialogWindow&) {
    const auto warning = WarningOnLoading(s, path);
    ASSERT_TRUE(warning.has_value());
    EXPECT_EQ(warning->second.toStdString(),
              "The file \"" + path.toStdString() +
                  "\" could not be read as a bitmap:\nthe picture is 4097 x "
                  "4096 pixels, and the largest that can be read is "
                  "16,777,216 pixels (4096 x 4096)");
    EXPECT_TRUE(LiveAreaIs(s.Dlg(), CELL_WHITE));
  });
}

TEST(FileDialog, CancelChangesNothing) {
  GuiSession s;
  s.Run([&](CQtDialogWindow& window) {
    ASSERT_TRUE(WithModal<QFileDialog>([&] { s.Click(IDC_LOAD_IMAGE); },
                                       [&](QFileDialog& dialog) {
                                         EXPECT_TRUE(TransientFor(dialog, window));
                                         // Choose builds the answering function, which is called
                                         // at once; the empty path makes it cancel.
                                         Choose(QString())(dialog);
                                       }));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "something else opened";
    EXPECT_TRUE(LiveAreaIs(s.Dlg(), CELL_WHITE));
  });
}

// Files the user may choose that are no bitmap: the user is told and no cell changes.
struct Unreadable {
  const char* name;
  // A null pointer and an empty string differ here: the latter would create an empty file.
  const char* contents;  // null: the file does not exist
};

class UnreadableChoices : public ::testing::TestWithParam<Unreadable> {};

TEST_P(UnreadableChoices, TellTheUserAndChangeNoCell) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("chosen.bmp"));
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the program opens it.
  if (GetParam().contents != nullptr) std::ofstream(path.toStdString()) << GetParam().contents;

  GuiSession s;
  s.Run([&](CQtDialogWindow&) {
    const auto warning = WarningOnLoading(s, path);
    ASSERT_TRUE(warning.has_value()) << "the user was not told";
    EXPECT_EQ(warning->first.toStdString(), "Mottle");
    // Only the path is looked for, so the same check serves both cases whatever reason the message
    // gives.
    EXPECT_TRUE(warning->second.contains(path)) << warning->second.toStdString();
    EXPECT_TRUE(LiveAreaIs(s.Dlg(), CELL_WHITE));
  });
}

INSTANTIATE_TEST_SUITE_P(FileDialog, UnreadableChoices,
                         ::testing::Values(Unreadable{"NotABitmap", "just some text\n"},
                                           Unreadable{"NoSuchFile", nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
