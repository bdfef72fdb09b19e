// The main window on a real layer: every control as the layer built it from the template at
// the layer's base units, what the window shows before and after the first Reset, the Step and
// Auto jobs as the user starts and stops them, and every way to end it, idle or during a job.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/cell_grid.h"
#include "shell/dialog_layouts.h"
#include "tests/window/window_driver.h"

namespace {

constexpr COLORREF PURPLE = 0x800080;

// One control as the user meets it: what it is, what it says, whether it is shown and its place
// in the tab order (-1 when Tab never stops on it). Its rectangle is the template's, at the
// layer's base units.
struct ControlRow {
  int id;
  const char* kind;
  const char* text;
  bool visible;
  int tab;
};

// In template order; the progress bar, which the window makes in place of the frame, last.
const ControlRow EXPECTED_CONTROLS[] = {
    {IDC_STEP, "default push button", "&Step", true, 0},
    {IDC_AUTO, "push-like auto check box", "&Auto", true, 1},
    {IDC_RESET, "push button", "&Reset", true, 2},
    {IDC_PROGRESS_FRAME, "black frame", "", false, -1},
    {IDC_STATIC, "text", "Step:", true, -1},
    {IDC_GENERATION, "text", "0", true, -1},
    {IDC_ZOOM, "text", "x1", true, -1},
    {IDC_FILL, "push button", "&Fill", true, 3},
    {IDC_LOAD_IMAGE, "push button", "&Load image...", true, 4},
    {IDC_PEN_R, "edit, border, scrolls", "0", true, 5},
    {IDC_PEN_G, "edit, border, scrolls", "0", true, 6},
    {IDC_PEN_B, "edit, border, scrolls", "0", true, 7},
    {IDC_COLOR, "push button", "&Color...", true, 8},
    {IDC_STATIC, "text", "R:", true, -1},
    {IDC_STATIC, "text", "G:", true, -1},
    {IDC_STATIC, "text", "B:", true, -1},
    {IDC_PICTURE, "etched frame", "", true, -1},
    {IDC_COORD, "text", "(?;?)", true, -1},
    {IDC_ZOOM_IN, "push button", "+", true, 9},
    {IDC_ZOOM_OUT, "push button", "-", true, 10},
    {IDC_PROGRESS, "progress bar", "", true, -1},
};

std::string Describe(int id, const std::string& kind, const std::string& text, const CRect& r,
                     bool visible, int tab) {
  std::ostringstream out;
  out << id << " | " << kind << " | \"" << text << "\" | (" << r.left << "," << r.top << ") "
      << r.Width() << "x" << r.Height() << " | " << (visible ? "shown" : "hidden") << " | tab "
      << tab;
  return out.str();
}

// The tab order as the Tab key walks it from the focus, once round.
std::vector<int> WalkTabOrder(IWindowDriver& d) {
  std::vector<int> order;
  const int start = d.FocusedControl();
  if (start == 0) return order;
  order.push_back(start);
  for (int guard = 0; guard < 40; ++guard) {
    d.PressKey(Key::Tab);
    if (d.FocusedControl() == start) break;
    order.push_back(d.FocusedControl());
  }
  return order;
}

CRect TemplateRect(const ControlTemplate& c) {
  return CRect{c.x, c.y, c.x + c.cx, c.y + c.cy};
}

TEST(MainWindow, ShowsTheTemplateAtTheLayersBaseUnits) {
  auto d = MakeWindowDriver();
  d->Run([&] {
    EXPECT_EQ(d->FocusedControl(), IDC_STEP) << "the first tab stop has the focus";
    const CSize units = d->Facts().baseUnits;
    std::printf("dialog base units %d x %d\n", units.cx, units.cy);

    // The kinds are read before Tab moves the default button about.
    const std::vector<ControlState> controls = d->Controls();
    const std::vector<int> tabOrder = WalkTabOrder(*d);
    std::vector<std::string> actual;
    for (const ControlState& c : controls) {
      const auto at =
          c.id == IDC_STATIC ? tabOrder.end() : std::find(tabOrder.begin(), tabOrder.end(), c.id);
      actual.push_back(
          Describe(c.id, c.kind, c.text, c.rect, c.visible,
                   at == tabOrder.end() ? -1 : static_cast<int>(at - tabOrder.begin())));
    }
    const auto& layout = MAIN_DIALOG.controls;
    ASSERT_EQ(std::size(EXPECTED_CONTROLS), layout.size() + 1);
    std::vector<std::string> expected;
    for (std::size_t k = 0; k < std::size(EXPECTED_CONTROLS); ++k) {
      const ControlRow& row = EXPECTED_CONTROLS[k];
      // The progress bar takes the place of the frame it replaces.
      const ControlTemplate& c = k < layout.size() ? layout[k] : layout[3];
      if (k < layout.size()) {
        EXPECT_EQ(c.id, row.id) << "the template's item " << k;
      }
      expected.push_back(Describe(row.id, row.kind, row.text,
                                  DialogUnitsToPixels(TemplateRect(c), units), row.visible,
                                  row.tab));
    }
    EXPECT_EQ(actual, expected);
    EXPECT_TRUE(d->Above(IDC_PROGRESS, IDC_PROGRESS_FRAME)) << "the frame hides the progress bar";

    // The client area follows the template's size at the same base units.
    const WindowFrame frame = d->Frame();
    const CRect client = DialogUnitsToPixels(CRect{0, 0, MAIN_DIALOG.cx, MAIN_DIALOG.cy}, units);
    EXPECT_EQ(frame.client, (CSize{client.Width(), client.Height()}));
    EXPECT_TRUE(frame.fixedSize) << "the window has a fixed size";
    EXPECT_FALSE(frame.minimizeBox);
    EXPECT_FALSE(frame.maximizeBox);
    EXPECT_TRUE(frame.systemMenu);
    EXPECT_TRUE(frame.ownWindow) << "a main window of its own for the taskbar";
    const int slack = d->Facts().centringSlack;
    EXPECT_TRUE(std::abs(frame.offCentre.x) <= slack && std::abs(frame.offCentre.y) <= slack)
        << "the window opens centred on the screen, not " << frame.offCentre.x << ","
        << frame.offCentre.y << " off";

    // The live size is what fits inside the frame, at most the grid's 380 x 310 cells.
    const CRect picture = d->ControlRect(IDC_PICTURE);
    const CAutomatonDlg& dlg = d->Dlg();
    EXPECT_EQ(dlg.m_width, std::min<int>(picture.Width() - 5, GRID_MAX_X));
    EXPECT_EQ(dlg.m_height, std::min<int>(picture.Height() - 5, GRID_MAX_Y));
    EXPECT_EQ(dlg.m_picture,
              (CRect{picture.left + 2, picture.top + 2, picture.left + 1 + dlg.m_width,
                     picture.top + 1 + dlg.m_height}));
    if (units == CSize{6, 13}) {
      // At the standard metrics.
      EXPECT_EQ(dlg.m_width, 372);
      EXPECT_EQ(dlg.m_height, 297);
    }
    EXPECT_EQ(frame.caption, "Cellular Automate - " + std::to_string(dlg.m_width) + "x" +
                                 std::to_string(dlg.m_height) + " cells");

    const ProgressState progress = d->Progress();
    EXPECT_EQ(progress.lower, 0);
    EXPECT_EQ(progress.upper, 3 * dlg.m_width);
    EXPECT_EQ(progress.position, 0);
  });
}

TEST(MainWindow, BackBufferIsPurpleUntilTheFirstResetThenWhite) {
  auto d = MakeWindowDriver();
  d->beforeShow = [&] {
    EXPECT_EQ(d->Dlg().m_backBitmap.Width(), d->Dlg().m_width);
    EXPECT_EQ(d->Dlg().m_backBitmap.Height(), d->Dlg().m_height);
    EXPECT_TRUE(BackBufferIs(d->Dlg(), PURPLE));
    for (int id : COMMAND_CONTROLS) {
      EXPECT_FALSE(d->Control(id).enabled) << "control " << id << " before the first Reset";
    }
  };
  d->Run([&] {
    EXPECT_TRUE(BackBufferIs(d->Dlg(), CELL_WHITE));
    EXPECT_TRUE(LiveAreaIs(d->Dlg(), CELL_WHITE));
    EXPECT_EQ(d->Dlg().m_generation, 0);
    EXPECT_EQ(d->Text(IDC_GENERATION), "0");
    const CRect pic = d->Dlg().m_picture;
    const ShownPicture shown = d->Grab();
    int notWhite = 0;
    for (int y = pic.top; y <= pic.bottom; ++y) {
      for (int x = pic.left; x <= pic.right; ++x) notWhite += shown.At(x, y) != CELL_WHITE;
    }
    EXPECT_EQ(notWhite, 0) << "shown pixels of the picture area not white after the first Reset";
    EXPECT_NE(shown.At(pic.left - 2, pic.top + 50), CELL_WHITE) << "the frame is white too";
  });
}

// Picture-area pixels of the window that differ from the back buffer.
int PixelsUnlikeBackBuffer(IWindowDriver& d) {
  const CAutomatonDlg& dlg = d.Dlg();
  const ShownPicture shown = d.Grab();
  int differ = 0;
  for (int y = 0; y < dlg.m_height; ++y) {
    for (int x = 0; x < dlg.m_width; ++x) {
      differ += shown.At(dlg.m_picture.left + x, dlg.m_picture.top + y) !=
                dlg.m_backBitmap.GetPixel(x, y);
    }
  }
  return differ;
}

TEST(MainWindow, PaintsTheBackBufferUnchanged) {
  auto d = MakeWindowDriver();
  d->Run([&] {
    // A pen whose bytes all differ shows any swap of red and blue.
    d->Type(IDC_PEN_R, "200");
    d->Type(IDC_PEN_G, "100");
    d->Type(IDC_PEN_B, "50");
    d->Click(IDC_FILL);
    EXPECT_TRUE(BackBufferIs(d->Dlg(), RGB(200, 100, 50)));
    EXPECT_EQ(d->Grab().At(d->Dlg().m_picture.left, d->Dlg().m_picture.top), RGB(200, 100, 50));
    EXPECT_EQ(PixelsUnlikeBackBuffer(*d), 0);

    // Random cells show any shift or flip between the back buffer and the window.
    std::mt19937 rng(1234);
    {
      std::scoped_lock lock(d->Dlg().m_fieldLock);
      for (COLORREF& c : d->Dlg().m_cells) c = rng() & 0xFFFFFFu;
      d->Dlg().RedrawView();
    }
    ServeEventsFor(50);
    EXPECT_EQ(PixelsUnlikeBackBuffer(*d), 0);
  });
}

// The ways a user starts one generation.
struct StepStart {
  const char* name;
  int focus;  // the control that has the focus, or 0 to click "&Step"
  Key key = Key::Enter;
  unsigned modifiers = NO_MODIFIER;
  // A mnemonic may press its button a little after the key (Qt shows the press first), so
  // the lock is only looked at right after an Enter or a click.
  bool lockedAtOnce = true;
};

class StepStarts : public ::testing::TestWithParam<StepStart> {};

TEST_P(StepStarts, MakeOneGenerationWithTheCommandsLocked) {
  const StepStart how = GetParam();
  auto d = MakeWindowDriver();
  d->Run([&] {
    for (int expected = 1; expected <= 2; ++expected) {
      if (how.focus == 0) {
        d->Click(IDC_STEP);
      } else {
        d->Focus(how.focus);
        d->PressKey(how.key, how.modifiers);
      }
      if (how.lockedAtOnce) {
        // The worker unlocks through this thread, and this thread has not served it yet.
        for (int id : COMMAND_CONTROLS) {
          EXPECT_FALSE(d->Control(id).enabled) << "control " << id << " during the step";
        }
      } else {
        EXPECT_TRUE(WaitUntil([&] { return d->Generation() == expected; })) << "no step";
      }
      ASSERT_TRUE(d->WaitIdle());
      EXPECT_EQ(d->Generation(), expected);
      EXPECT_EQ(d->Text(IDC_GENERATION), std::to_string(expected));
      EXPECT_EQ(d->Progress().position, 0);
    }
    EXPECT_EQ(d->Text(IDC_PEN_R), "0");
    EXPECT_TRUE(d->Shown()) << "the key ended the window";
  });
}

INSTANTIATE_TEST_SUITE_P(
    MainWindow, StepStarts,
    ::testing::Values(StepStart{"ClickOnStep", 0}, StepStart{"EnterOnStep", IDC_STEP},
                      StepStart{"EnterInRedField", IDC_PEN_R},
                      StepStart{"EnterInGreenField", IDC_PEN_G},
                      StepStart{"EnterInBlueField", IDC_PEN_B},
                      StepStart{"AltSInRedField", IDC_PEN_R, LetterKey('S'), ALT, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MainWindow, AutoCountsUpUntilTurnedOff) {
  auto d = MakeWindowDriver();
  d->Run([&] {
    d->Click(IDC_AUTO);
    EXPECT_TRUE(d->Control(IDC_AUTO).checked);
    EXPECT_TRUE(d->Control(IDC_AUTO).enabled);
    for (int id : COMMAND_CONTROLS) {
      if (id != IDC_AUTO) {
        EXPECT_FALSE(d->Control(id).enabled) << "control " << id;
      }
    }
    EXPECT_TRUE(WaitUntil([&] { return d->GenerationLabel() >= 3; }))
        << "the label reads " << d->Text(IDC_GENERATION);
    EXPECT_TRUE(d->Control(IDC_AUTO).enabled) << "Auto stays usable while it runs";

    d->Click(IDC_AUTO);
    EXPECT_FALSE(d->Control(IDC_AUTO).checked);
    EXPECT_FALSE(d->Control(IDC_AUTO).enabled) << "Auto is disabled while its last step finishes";
    ASSERT_TRUE(d->WaitIdle());
    EXPECT_FALSE(d->Control(IDC_AUTO).checked);
    EXPECT_GE(d->Generation(), 3);
    EXPECT_EQ(d->Text(IDC_GENERATION), std::to_string(d->Generation()))
        << "the label shows the last generation, not an earlier one";
    EXPECT_EQ(d->Progress().position, 0);
  });
}

// Locking the controls takes the focus off the one that had it (Enter in a pen field starts a
// step that locks the field); the window must still hear Esc then, and
// the field gets the focus back when the job ends.
TEST(MainWindow, TheFocusOutlivesTheLockOfTheFocusedField) {
  auto d = MakeWindowDriver();
  const INT_PTR result = d->Run([&] {
    d->Focus(IDC_PEN_G);
    d->PressKey(Key::Enter);
    ASSERT_FALSE(d->Control(IDC_PEN_G).enabled) << "no step started";
    ASSERT_TRUE(d->WaitIdle());
    EXPECT_EQ(d->Generation(), 1);
    EXPECT_EQ(d->FocusedControl(), IDC_PEN_G)
        << "the field did not get the focus back; control " << d->FocusedControl() << " has it";
    d->PressKey(Key::Escape);
    EXPECT_TRUE(WaitUntil([&] { return !d->Shown(); }, 3000)) << "Esc went unheard";
  });
  EXPECT_EQ(result, IDCANCEL);
}

// Enter while Auto runs finds the default button "&Step" locked and reaches the window as
// IDOK, which must neither end the window nor leave the job running without one. Esc still
// ends it, and the job with it.
TEST(MainWindow, EnterDuringAutoKeepsTheWindowAndEscThenEndsIt) {
  auto d = MakeWindowDriver();
  const INT_PTR result = d->Run([&] {
    d->Click(IDC_AUTO);
    ASSERT_TRUE(WaitUntil([&] { return d->GenerationLabel() >= 2; }));
    // Wherever the focus is: on the Auto box, or on a pen field the lock took it from.
    d->PressKey(Key::Enter);
    ServeEventsFor(200);
    d->EnterWithTheDefaultButtonLocked();
    ServeEventsFor(200);
    ASSERT_TRUE(d->Shown()) << "Enter ended the window during Auto";
    EXPECT_TRUE(d->Control(IDC_AUTO).checked) << "Enter turned Auto off";
    const std::int64_t before = d->Generation();
    EXPECT_TRUE(WaitUntil([&] { return d->Generation() > before + 1; })) << "Auto stopped";
    EXPECT_FALSE(d->Control(IDC_STEP).enabled);

    d->PressKey(Key::Escape);
    EXPECT_TRUE(WaitUntil([&] { return !d->Shown(); }, 3000)) << "Esc went unheard";
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(d->OpenWindows(), 0u);
  EXPECT_FALSE(d->WorkerLeft()) << "a job outlived its window";
}

// The ways a user ends the window, idle, during a step or with Auto running.
enum class During { Nothing, Step, Auto };

struct EndingCase {
  std::string name;
  Ending how;
  During during;
};

class Endings : public ::testing::TestWithParam<EndingCase> {};

TEST_P(Endings, EndTheModalRunWithNoWindowOrWorkerLeft) {
  const EndingCase c = GetParam();
  auto d = MakeWindowDriver();
  const INT_PTR result = d->Run([&] {
    if (c.during == During::Auto) {
      d->Click(IDC_AUTO);
      EXPECT_TRUE(WaitUntil([&] { return d->GenerationLabel() >= 2; }));
    } else if (c.during == During::Step) {
      d->Click(IDC_STEP);
      EXPECT_FALSE(d->Idle()) << "no step runs";
    }
    d->End(c.how);
    EXPECT_TRUE(WaitUntil([&] { return !d->Shown(); })) << "the window is still shown";
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(d->OpenWindows(), 0u);
  EXPECT_FALSE(d->WorkerLeft()) << "a job outlived its window";
  EXPECT_EQ(d->ShownWindows(), std::vector<std::string>{}) << "a window is still shown";
  if (c.during == During::Auto) {
    EXPECT_GE(d->Generation(), 2);
  }
}

std::vector<EndingCase> EndingCases() {
  const std::pair<const char*, Ending> ways[] = {{"Esc", Ending::EscKey},
                                                 {"CloseBox", Ending::CloseBox},
                                                 {"SystemMenuClose", Ending::SystemMenuClose},
                                                 {"CloseMessage", Ending::CloseMessage}};
  const std::pair<const char*, During> times[] = {
      {"", During::Nothing}, {"DuringStep", During::Step}, {"DuringAuto", During::Auto}};
  std::vector<EndingCase> cases;
  for (const auto& [time, during] : times) {
    for (const auto& [way, how] : ways) cases.push_back({std::string(way) + time, how, during});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(MainWindow, Endings, ::testing::ValuesIn(EndingCases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
