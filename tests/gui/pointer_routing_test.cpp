// Which pointer events reach the main window on the real Qt layer. Events go in at the window
// system's end (the window's QWindow), so Qt's own routing decides who gets them, implicit grab
// included: a press gives the widget under the pointer every move and the release that follow.
// The window must still hear of them by where the pointer is, over the picture or a label but
// not over a button, an edit field or the progress bar.
#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <QtTest/QTest>

#include <optional>
#include <string>

#include "core/cell_grid.h"
#include "tests/gui/gui_session.h"
#include "tests/support/pointer_cases.h"

namespace {

constexpr COLORREF BLACK = 0;  // the pen the window starts with

// Client points: inside the picture area (13,13)-(383,308), and on the centres of controls.
constexpr QPoint PRIMING{200, 150};
constexpr QPoint IN_PICTURE{250, 170};
constexpr QPoint ON_FILL{432, 191};
constexpr QPoint ON_STEP{432, 22};
constexpr QPoint ON_PROGRESS{432, 109};

void Press(CQtDialogWindow& w, Qt::MouseButton b, QPoint p) {
  QTest::mousePress(w.windowHandle(), b, Qt::NoModifier, p);
}
void Move(CQtDialogWindow& w, QPoint p) {
  QTest::mouseMove(w.windowHandle(), p);
}
void Release(CQtDialogWindow& w, Qt::MouseButton b, QPoint p) {
  QTest::mouseRelease(w.windowHandle(), b, Qt::NoModifier, p);
}

void SetView(GuiSession& s, int zoom, int x, int y) {
  std::scoped_lock lock(s.Dlg().m_fieldLock);
  s.Dlg().m_zoom = static_cast<std::uint8_t>(zoom);
  s.Dlg().m_viewX = x;
  s.Dlg().m_viewY = y;
}

// A right drag from press to release by way of one move, after a right click at PRIMING has
// stored the drag start; at zoom 5 from the origin (100, 100).
struct RightDrag {
  const char* name;
  QPoint press, move, release;
  QPoint view;          // the origin afterwards
  bool dragging;        // the flag afterwards: set when no release reached the window
  const char* readOut;  // the read-out after the move, or null when it is not looked at
};

void PrintTo(const RightDrag& d, std::ostream* out) {
  *out << d.name;
}

class RightDrags : public ::testing::TestWithParam<RightDrag> {};

TEST_P(RightDrags, PanOnlyWhenTheReleaseIsWhereTheWindowHearsIt) {
  const RightDrag d = GetParam();
  GuiSession s;
  s.Run([&](CQtDialogWindow& window) {
    SetView(s, 5, 100, 100);
    Press(window, Qt::RightButton, PRIMING);
    Release(window, Qt::RightButton, PRIMING);
    ASSERT_EQ(s.Dlg().m_dragStart, (CPoint{PRIMING.x(), PRIMING.y()}));
    ASSERT_EQ(s.Dlg().m_viewX, 100);

    Press(window, Qt::RightButton, d.press);
    Move(window, d.move);
    if (d.readOut != nullptr) {
      EXPECT_EQ(s.Text(IDC_COORD), d.readOut);
    }
    Release(window, Qt::RightButton, d.release);

    EXPECT_EQ(QPoint(s.Dlg().m_viewX, s.Dlg().m_viewY), d.view);
    EXPECT_EQ(s.Dlg().m_dragging, d.dragging ? 1 : 0);
    EXPECT_TRUE(LiveAreaIs(s.Dlg(), CELL_WHITE)) << "a right press clicked a button";
  });
}

INSTANTIATE_TEST_SUITE_P(
    Pointer, RightDrags,
    ::testing::Values(
        // The press on Fill stores nothing: the pan runs from PRIMING, (200-250)/5 = -10 and
        // (150-170)/5 = -4. The move over the picture is reported while Fill holds the grab.
        RightDrag{"PressOnFillReleasedInPicturePans",
                  ON_FILL,
                  IN_PICTURE,
                  IN_PICTURE,
                  {90, 96},
                  false,
                  "(147;131)"},
        RightDrag{"PressInPictureReleasedOverFillDoesNotPan",
                  IN_PICTURE,
                  ON_FILL,
                  ON_FILL,
                  {100, 100},
                  true,
                  nullptr},
        RightDrag{"PressInPictureReleasedOverProgressDoesNotPan",
                  IN_PICTURE,
                  ON_PROGRESS,
                  ON_PROGRESS,
                  {100, 100},
                  true,
                  nullptr},
        // Over a control nothing is reported: the read-out keeps the cell of PRIMING.
        RightDrag{"PressOnFillReleasedOverStepDoesNotPan",
                  ON_FILL,
                  ON_STEP,
                  ON_STEP,
                  {100, 100},
                  false,
                  "(137;127)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Pointer, ALeftPressOnAButtonReleasedInThePictureEndsPainting) {
  GuiSession s;
  s.Run([&](CQtDialogWindow& window) {
    // Painting turns on in the picture; its release over Fill does not reach the window.
    Press(window, Qt::LeftButton, {50, 50});
    Move(window, ON_FILL);
    Release(window, Qt::LeftButton, ON_FILL);
    EXPECT_EQ(s.Dlg().m_painting, 1);
    EXPECT_EQ(s.Dlg().m_cells[CellIndex(37, 37)], BLACK);

    // Pressed on Fill, the pointer moves into the picture (that report paints) and is let go.
    Press(window, Qt::LeftButton, ON_FILL);
    Move(window, {60, 50});
    Release(window, Qt::LeftButton, {60, 50});
    EXPECT_EQ(s.Dlg().m_painting, 0) << "the release in the picture did not end painting";
    EXPECT_EQ(s.Dlg().m_cells[CellIndex(47, 37)], BLACK);
    Move(window, {70, 50});
    EXPECT_EQ(s.Dlg().m_cells[CellIndex(57, 37)], CELL_WHITE);
    EXPECT_EQ(s.Text(IDC_COORD), "(57;37)");

    // Fill was not clicked by that release, and a click on it still fills.
    int painted = 0;
    for (int x = 0; x < s.Dlg().m_width; ++x) {
      for (int y = 0; y < s.Dlg().m_height; ++y)
        painted += s.Dlg().m_cells[CellIndex(x, y)] != CELL_WHITE;
    }
    EXPECT_EQ(painted, 2);
    Press(window, Qt::LeftButton, ON_FILL);
    Release(window, Qt::LeftButton, ON_FILL);
    EXPECT_TRUE(LiveAreaIs(s.Dlg(), BLACK));
  });
}

// A double click is two presses and two releases, as a window without double clicks of its own
// hears it: each press reads the pen fields, so a bad field is reported once per press.
TEST(Pointer, ADoubleClickInThePictureIsTwoPresses) {
  GuiSession s;
  s.Run([&](CQtDialogWindow& window) {
    s.Type(IDC_PEN_R, "abc");
    int warnings = 0;
    QTimer dismiss;
    QObject::connect(&dismiss, &QTimer::timeout, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        ++warnings;
        box->button(QMessageBox::Ok)->click();
      }
    });
    dismiss.start(5);
    QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, {50, 50});
    dismiss.stop();
    EXPECT_EQ(warnings, 2);
  });
}

// Pointer input at the window system's end of Qt, for the cases every layer runs.
class CQtPointerDriver : public IPointerDriver {
 public:
  CQtPointerDriver(GuiSession& s, CQtDialogWindow& window) : m_s(s), m_window(window) {}
  CAutomatonDlg& Dlg() override { return m_s.Dlg(); }
  CRect ControlRect(int id) override { return m_window.GetControlRect(id); }
  std::string Text(int id) override { return m_s.Text(id); }
  void Press(PointerButton b, CPoint at) override {
    QTest::mousePress(m_window.windowHandle(), Of(b), Qt::NoModifier, {at.x, at.y});
  }
  void Move(CPoint to) override { QTest::mouseMove(m_window.windowHandle(), {to.x, to.y}); }
  void Release(PointerButton b, CPoint at) override {
    QTest::mouseRelease(m_window.windowHandle(), Of(b), Qt::NoModifier, {at.x, at.y});
  }
  bool ClickAboutOkOver(CPoint over, const std::function<void()>& whileHeld) override {
    // At the screen's origin client and screen coordinates agree, so a point taken from the
    // About box lands on the picture however it is mapped.
    m_window.move(0, 0);
    QAction* entry = SystemMenuAction(m_window, QStringLiteral("&About Mottle..."));
    if (entry == nullptr) return false;
    bool closed = false;
    const bool opened = WithModal<CQtDialogWindow>(
        [&] { entry->trigger(); },
        [&](CQtDialogWindow& about) {
          auto* ok = dynamic_cast<QPushButton*>(about.ControlWidget(IDOK));
          ASSERT_NE(ok, nullptr);
          const QPoint okCentre = ok->geometry().center();
          about.move(about.pos() + m_window.mapToGlobal(QPoint(over.x, over.y)) -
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

 private:
  static Qt::MouseButton Of(PointerButton b) {
    return b == PointerButton::Left ? Qt::LeftButton : Qt::RightButton;
  }
  GuiSession& m_s;
  CQtDialogWindow& m_window;
};

TEST(Pointer, AClickOnTheAboutBoxOverThePicturePaintsNothing) {
  GuiSession s;
  s.Run([&](CQtDialogWindow& window) {
    CQtPointerDriver driver(s, window);
    CheckAClickOnTheAboutBoxOverThePicturePaintsNothing(driver);
  });
}

TEST(Pointer, PressesOnTheProgressBarPaintNothing) {
  GuiSession s;
  s.Run([&](CQtDialogWindow& window) {
    CQtPointerDriver driver(s, window);
    CheckPressesOnTheProgressBarPaintNothing(driver);
  });
}

}  // namespace
