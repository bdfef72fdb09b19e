// The main window on the real Qt layer: its layout at the standard metrics, what it shows before
// and after the first Reset, the Step and Auto jobs as the user starts and stops them, and every
// way the user can end the window.
#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <QtTest/QTest>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/cell_grid.h"
#include "tests/gui/gui_session.h"

namespace {

constexpr COLORREF PURPLE = 0x800080;
constexpr int LIVE_WIDTH = 372;
constexpr int LIVE_HEIGHT = 297;
constexpr QRect PICTURE{13, 13, LIVE_WIDTH, LIVE_HEIGHT};

// One control as the user meets it: what it is, what it says, where it is, and its place in the
// tab order (-1 when Tab never stops on it).
struct ControlRow {
  std::string name;
  std::string qtClass;
  bool checkable;
  bool isDefault;
  std::string text;
  QRect rect;
  bool visible;
  int tab;
};

std::string Describe(const ControlRow& r) {
  std::ostringstream out;
  out << r.name << " | " << r.qtClass << " | checkable " << r.checkable << " | default "
      << r.isDefault << " | \"" << r.text << "\" | (" << r.rect.x() << "," << r.rect.y() << ") "
      << r.rect.width() << "x" << r.rect.height() << " | " << (r.visible ? "shown" : "hidden")
      << " | tab " << r.tab;
  return out.str();
}

// The controls in template order, the progress bar last; rectangles in pixels at the standard
// metrics (dialog units times 6/4 across and 13/8 down, halves rounded up).
const std::vector<ControlRow> EXPECTED_CONTROLS = {
    {"control1006", "QPushButton", false, true, "&Step", {395, 11, 75, 23}, true, 0},
    {"control1012", "QPushButton", true, false, "&Auto", {395, 41, 75, 24}, true, 1},
    {"control1007", "QPushButton", false, false, "&Reset", {395, 73, 75, 23}, true, 2},
    {"control1010", "QFrame", false, false, "", {395, 102, 75, 15}, false, -1},
    {"static4", "QLabel", false, false, "Step:", {395, 122, 27, 13}, true, -1},
    {"control1008", "QLabel", false, false, "0", {422, 122, 47, 13}, true, -1},
    {"control1020", "QLabel", false, false, "x1", {395, 140, 35, 13}, true, -1},
    {"control1013", "QPushButton", false, false, "&Fill", {395, 180, 75, 23}, true, 3},
    {"control1000", "QPushButton", false, false, "&Load image...", {395, 205, 75, 23}, true, 4},
    {"control1002", "QLineEdit", false, false, "0", {410, 229, 60, 20}, true, 5},
    {"control1003", "QLineEdit", false, false, "0", {410, 250, 60, 20}, true, 6},
    {"control1004", "QLineEdit", false, false, "0", {410, 271, 60, 20}, true, 7},
    {"control1005", "QPushButton", false, false, "&Color...", {395, 291, 75, 23}, true, 8},
    {"static13", "QLabel", false, false, "R:", {398, 232, 12, 13}, true, -1},
    {"static14", "QLabel", false, false, "G:", {398, 252, 12, 13}, true, -1},
    {"static15", "QLabel", false, false, "B:", {398, 275, 12, 13}, true, -1},
    {"control1001", "QFrame", false, false, "", {11, 11, 377, 302}, true, -1},
    {"control1016", "QLabel", false, false, "(?;?)", {395, 164, 75, 13}, true, -1},
    {"control1018", "QPushButton", false, false, "+", {440, 141, 15, 16}, true, 9},
    {"control1019", "QPushButton", false, false, "-", {455, 141, 15, 16}, true, 10},
    {"control200", "QProgressBar", false, false, "", {395, 102, 75, 15}, true, -1},
};

// The tab order as Tab walks it from the focus, once round.
std::vector<QWidget*> WalkTabOrder(CQtDialogWindow& window) {
  std::vector<QWidget*> order;
  QWidget* start = window.focusWidget();
  if (start == nullptr) return order;
  order.push_back(start);
  for (int guard = 0; guard < 40; ++guard) {
    QTest::keyClick(window.focusWidget(), Qt::Key_Tab);
    if (window.focusWidget() == start) break;
    order.push_back(window.focusWidget());
  }
  return order;
}

std::vector<ControlRow> ActualControls(CQtDialogWindow& window) {
  const std::vector<QWidget*> tabOrder = WalkTabOrder(window);
  std::vector<ControlRow> rows;
  for (QObject* child : window.children()) {
    auto* w = qobject_cast<QWidget*>(child);
    if (w == nullptr || w->isWindow()) continue;
    ControlRow r;
    r.name = w->objectName().toStdString();
    r.qtClass = w->metaObject()->className();
    auto* button = qobject_cast<QPushButton*>(w);
    r.checkable = button != nullptr && button->isCheckable();
    r.isDefault = button != nullptr && button->isDefault();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) r.text = b->text().toStdString();
    if (auto* l = qobject_cast<QLabel*>(w)) r.text = l->text().toStdString();
    if (auto* e = qobject_cast<QLineEdit*>(w)) r.text = e->text().toStdString();
    r.rect = w->geometry();
    r.visible = w->isVisible();
    const auto at = std::find(tabOrder.begin(), tabOrder.end(), w);
    r.tab = at == tabOrder.end() ? -1 : static_cast<int>(at - tabOrder.begin());
    rows.push_back(r);
  }
  return rows;
}

std::vector<std::string> Described(const std::vector<ControlRow>& rows) {
  std::vector<std::string> out;
  for (const ControlRow& r : rows) out.push_back(Describe(r));
  return out;
}

TEST(MainWindow, ShowsTheTemplateAtTheStandardMetrics) {
  GuiSession s;
  s.Run([&](CQtDialogWindow& window) {
    EXPECT_EQ(window.focusWidget(), s.Control(IDC_STEP)) << "the first tab stop has the focus";
    EXPECT_EQ(Described(ActualControls(window)), Described(EXPECTED_CONTROLS));

    EXPECT_EQ(window.windowTitle().toStdString(), "Cellular Automate - 372x297 cells");
    EXPECT_EQ(window.size(), QSize(480, 325));
    EXPECT_EQ(window.minimumSize(), window.maximumSize()) << "the window has a fixed size";
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
    // A main window of its own for the taskbar: top-level, transient for nothing, not modal.
    EXPECT_EQ(window.windowType(), Qt::Window);
    EXPECT_EQ(window.windowHandle()->transientParent(), nullptr);
    EXPECT_EQ(window.windowModality(), Qt::NonModal);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Within the few pixels a window frame adds.
    const QPoint off = window.frameGeometry().center() - screen.center();
    EXPECT_TRUE(std::abs(off.x()) <= 3 && std::abs(off.y()) <= 3)
        << "the window opens centred on the screen, not " << off.x() << "," << off.y() << " off";

    const CAutomatonDlg& dlg = s.Dlg();
    EXPECT_EQ(dlg.m_width, LIVE_WIDTH);
    EXPECT_EQ(dlg.m_height, LIVE_HEIGHT);
    EXPECT_EQ(dlg.m_picture, (CRect{13, 13, 384, 309}));

    auto* progress = s.ControlAs<QProgressBar>(IDC_PROGRESS);
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->minimum(), 0);
    EXPECT_EQ(progress->maximum(), 3 * LIVE_WIDTH);
    EXPECT_EQ(progress->value(), 0);
  });
}

TEST(MainWindow, BackBufferIsPurpleUntilTheFirstResetThenWhite) {
  GuiSession s;
  s.beforeShow = [&](CQtDialogWindow&) {
    EXPECT_EQ(s.Dlg().m_backBitmap.Width(), LIVE_WIDTH);
    EXPECT_EQ(s.Dlg().m_backBitmap.Height(), LIVE_HEIGHT);
    EXPECT_TRUE(BackBufferIs(s.Dlg(), PURPLE));
    for (int id : COMMAND_CONTROLS) {
      EXPECT_FALSE(s.Control(id)->isEnabled()) << "control " << id << " before the first Reset";
    }
  };
  s.Run([&](CQtDialogWindow&) {
    EXPECT_TRUE(BackBufferIs(s.Dlg(), CELL_WHITE));
    EXPECT_TRUE(LiveAreaIs(s.Dlg(), CELL_WHITE));
    EXPECT_EQ(s.Dlg().m_generation, 0);
    EXPECT_EQ(s.Text(IDC_GENERATION), "0");
    const QImage shown = s.Grab();
    int notWhite = 0;
    for (int y = PICTURE.top(); y <= PICTURE.bottom(); ++y) {
      for (int x = PICTURE.left(); x <= PICTURE.right(); ++x)
        notWhite += CellAt(shown, x, y) != CELL_WHITE;
    }
    EXPECT_EQ(notWhite, 0) << "pixels of the picture area not white after the first Reset";
  });
}

// Counts the picture-area pixels of the grabbed window that differ from the back buffer.
int PixelsUnlikeBackBuffer(const GuiSession& s) {
  const QImage shown = s.Grab();
  int differ = 0;
  for (int y = 0; y < LIVE_HEIGHT; ++y) {
    for (int x = 0; x < LIVE_WIDTH; ++x) {
      differ += CellAt(shown, PICTURE.left() + x, PICTURE.top() + y) !=
                s.Dlg().m_backBitmap.GetPixel(x, y);
    }
  }
  return differ;
}

TEST(MainWindow, PaintsTheBackBufferUnchanged) {
  GuiSession s;
  s.Run([&](CQtDialogWindow&) {
    // A pen whose bytes all differ shows any swap of red and blue.
    s.Type(IDC_PEN_R, "200");
    s.Type(IDC_PEN_G, "100");
    s.Type(IDC_PEN_B, "50");
    s.Click(IDC_FILL);
    EXPECT_TRUE(BackBufferIs(s.Dlg(), RGB(200, 100, 50)));
    EXPECT_EQ(CellAt(s.Grab(), PICTURE.left(), PICTURE.top()), RGB(200, 100, 50));
    EXPECT_EQ(PixelsUnlikeBackBuffer(s), 0);

    // Random cells show any shift or flip between the back buffer and the window.
    std::mt19937 rng(1234);
    {
      std::scoped_lock lock(s.Dlg().m_fieldLock);
      for (COLORREF& c : s.Dlg().m_cells) c = rng() & 0xFFFFFFu;
      s.Dlg().RedrawView();
    }
    EXPECT_EQ(PixelsUnlikeBackBuffer(s), 0);
  });
}

// The ways a user starts one generation.
struct StepStart {
  const char* name;
  int focus;  // the control that has the focus, or 0 to click "&Step"
};

class StepStarts : public ::testing::TestWithParam<StepStart> {};

TEST_P(StepStarts, MakeOneGenerationWithTheCommandsLocked) {
  const StepStart how = GetParam();
  GuiSession s;
  s.Run([&](CQtDialogWindow& window) {
    for (int expected = 1; expected <= 2; ++expected) {
      if (how.focus == 0) {
        s.Click(IDC_STEP);
      } else {
        s.Control(how.focus)->setFocus(Qt::TabFocusReason);
        PressKey(window.focusWidget(), Qt::Key_Return);
      }
      // The worker unlocks through this thread, so nothing can have unlocked yet.
      for (int id : COMMAND_CONTROLS) {
        EXPECT_FALSE(s.Control(id)->isEnabled()) << "control " << id << " during the step";
      }
      ASSERT_TRUE(s.WaitIdle());
      EXPECT_EQ(s.Dlg().m_generation, expected);
      EXPECT_EQ(s.Text(IDC_GENERATION), std::to_string(expected));
      EXPECT_EQ(s.ControlAs<QProgressBar>(IDC_PROGRESS)->value(), 0);
    }
    EXPECT_EQ(s.Text(IDC_PEN_R), "0");
  });
}

INSTANTIATE_TEST_SUITE_P(MainWindow, StepStarts,
                         ::testing::Values(StepStart{"ClickOnStep", 0},
                                           StepStart{"EnterOnStep", IDC_STEP},
                                           StepStart{"EnterInRedField", IDC_PEN_R},
                                           StepStart{"EnterInGreenField", IDC_PEN_G},
                                           StepStart{"EnterInBlueField", IDC_PEN_B}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MainWindow, AutoCountsUpUntilTurnedOff) {
  GuiSession s;
  s.Run([&](CQtDialogWindow&) {
    auto* autoBox = s.ControlAs<QPushButton>(IDC_AUTO);
    s.Click(IDC_AUTO);
    EXPECT_TRUE(autoBox->isChecked());
    EXPECT_TRUE(autoBox->isEnabled());
    for (int id : COMMAND_CONTROLS) {
      if (id != IDC_AUTO) {
        EXPECT_FALSE(s.Control(id)->isEnabled()) << "control " << id;
      }
    }
    EXPECT_TRUE(WaitUntil([&] { return GenerationLabel(s) >= 3; }))
        << "the label reads " << s.Text(IDC_GENERATION);
    EXPECT_TRUE(autoBox->isEnabled()) << "Auto stays usable while it runs";

    s.Click(IDC_AUTO);
    EXPECT_FALSE(autoBox->isChecked());
    EXPECT_FALSE(autoBox->isEnabled()) << "Auto is disabled while its last step finishes";
    ASSERT_TRUE(s.WaitIdle());
    EXPECT_FALSE(autoBox->isChecked());
    EXPECT_GE(s.Dlg().m_generation, 3);
    EXPECT_EQ(s.Text(IDC_GENERATION), std::to_string(s.Dlg().m_generation))
        << "the label shows the last generation, not an earlier one";
    EXPECT_EQ(s.ControlAs<QProgressBar>(IDC_PROGRESS)->value(), 0);
  });
}

// Enter while Auto runs finds the default button "&Step" locked and reaches the window as
// IDOK, which must neither end the window nor leave the job running without one. Esc still
// ends it, and the job with it.
TEST(MainWindow, EnterDuringAutoKeepsTheWindowAndEscThenEndsIt) {
  GuiSession s;
  const CQtDialogWindow* window = nullptr;
  const INT_PTR result = s.Run([&](CQtDialogWindow& w) {
    window = &w;
    auto* autoBox = s.ControlAs<QPushButton>(IDC_AUTO);
    s.Click(IDC_AUTO);
    ASSERT_TRUE(WaitUntil([&] { return GenerationLabel(s) >= 2; }));
    // Wherever the focus is: on the Auto box, or on a pen field the lock took it from.
    PressKey(w.focusWidget(), Qt::Key_Return);
    PressKey(&w, Qt::Key_Return);
    ServeEventsFor(100);
    ASSERT_TRUE(w.isVisible()) << "Enter ended the window during Auto";
    EXPECT_TRUE(autoBox->isChecked()) << "Enter turned Auto off";
    const std::int64_t before = s.Generation();
    EXPECT_TRUE(WaitUntil([&] { return s.Generation() > before + 1; })) << "Auto stopped";

    PressKey(w.focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(WaitUntil([&] { return !w.isVisible(); }, 3000)) << "Esc went unheard";
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_TRUE(s.Platform().OpenWindows().empty());
  EXPECT_FALSE(s.Platform().WorkersRunning(window)) << "a job outlived its window";
}

// The ways a user ends the window, idle or with Auto running.
struct Ending {
  const char* name;
  bool duringAuto;
  void (*end)(CQtDialogWindow& window);
};

class Endings : public ::testing::TestWithParam<Ending> {};

void PressEsc(CQtDialogWindow& window) {
  PressKey(window.focusWidget(), Qt::Key_Escape);
}
void CloseBox(CQtDialogWindow& window) {
  window.close();
}
void MenuClose(CQtDialogWindow& window) {
  QAction* close = SystemMenuAction(window, QStringLiteral("&Close"));
  ASSERT_NE(close, nullptr);
  close->trigger();
}

TEST_P(Endings, EndTheModalRunWithNoWindowOrWorkerLeft) {
  const Ending how = GetParam();
  GuiSession s;
  const CQtDialogWindow* window = nullptr;
  const INT_PTR result = s.Run([&](CQtDialogWindow& w) {
    window = &w;
    if (how.duringAuto) {
      s.Click(IDC_AUTO);
      EXPECT_TRUE(WaitUntil([&] { return GenerationLabel(s) >= 2; }));
    }
    how.end(w);
    EXPECT_TRUE(WaitUntil([&] { return !w.isVisible(); })) << "the window is still shown";
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_TRUE(s.Platform().OpenWindows().empty());
  EXPECT_FALSE(s.Platform().WorkersRunning(window)) << "a job outlived its window";
  for (QWidget* w : QApplication::topLevelWidgets()) {
    EXPECT_FALSE(w->isVisible()) << "a window is still shown: " << w->metaObject()->className();
  }
  if (how.duringAuto) {
    EXPECT_GE(s.Dlg().m_generation, 2);
  }
}

INSTANTIATE_TEST_SUITE_P(MainWindow, Endings,
                         ::testing::Values(Ending{"Esc", false, PressEsc},
                                           Ending{"CloseBox", false, CloseBox},
                                           Ending{"SystemMenuClose", false, MenuClose},
                                           Ending{"EscDuringAuto", true, PressEsc},
                                           Ending{"CloseBoxDuringAuto", true, CloseBox}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
