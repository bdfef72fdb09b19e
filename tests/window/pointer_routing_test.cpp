// Which pointer input reaches the main window on a real layer. The input goes in as the window
// system's own, so the system decides which window and control hears it, implicit grab and
// capture included: a press gives the control under the pointer the moves and the release that
// follow. The window must still hear of them by where the pointer is, over the picture or a
// label but not over a button, an edit field or the progress bar.
#include <ostream>
#include <string>
#include <vector>

#include "core/cell_grid.h"
#include "tests/support/pointer_cases.h"
#include "tests/window/window_driver.h"

namespace {

using pointer_cases::Centre;

constexpr COLORREF BLACK = 0;  // the pen the window starts with

// Where a pointer case acts: a point of the picture area, given from its top left corner, or
// the centre of a control.
struct Spot {
  int control;  // 0 for a point of the picture
  CPoint offset;
};

constexpr Spot PRIMING{0, {187, 137}};
constexpr Spot IN_PICTURE{0, {237, 157}};
constexpr Spot ON_FILL{IDC_FILL, {}};
constexpr Spot ON_STEP{IDC_STEP, {}};
constexpr Spot ON_PROGRESS{IDC_PROGRESS, {}};

CPoint At(IWindowDriver& d, Spot s) {
  if (s.control != 0) return Centre(d.ControlRect(s.control));
  return CPoint{d.Dlg().m_picture.left + s.offset.x, d.Dlg().m_picture.top + s.offset.y};
}

// A right drag from press to release by way of one move, after a right click at PRIMING has
// stored the drag start; at zoom 5 from the origin (100, 100).
struct RightDrag {
  const char* name;
  Spot press, move, release;
  CPoint view;          // the origin afterwards
  bool dragging;        // the flag afterwards: set when no release reached the window
  const char* readOut;  // the read-out after the move, or null when it is not looked at
};

void PrintTo(const RightDrag& d, std::ostream* out) {
  *out << d.name;
}

class RightDrags : public ::testing::TestWithParam<RightDrag> {};

TEST_P(RightDrags, PanOnlyWhenTheReleaseIsWhereTheWindowHearsIt) {
  const RightDrag c = GetParam();
  auto d = MakeWindowDriver();
  d->Run([&] {
    pointer_cases::SetView(d->Dlg(), 5, 100, 100);
    const CPoint priming = At(*d, PRIMING);
    d->Press(PointerButton::Right, priming);
    d->Release(PointerButton::Right, priming);
    ASSERT_EQ(d->Dlg().m_dragStart, priming);
    ASSERT_EQ(d->Dlg().m_viewX, 100);

    d->Press(PointerButton::Right, At(*d, c.press));
    d->Move(At(*d, c.move));
    if (c.readOut != nullptr) {
      EXPECT_EQ(d->Text(IDC_COORD), c.readOut);
    }
    d->Release(PointerButton::Right, At(*d, c.release));

    EXPECT_EQ((CPoint{d->Dlg().m_viewX, d->Dlg().m_viewY}), c.view);
    EXPECT_EQ(d->Dlg().m_dragging, c.dragging ? 1 : 0);
    EXPECT_TRUE(LiveAreaIs(d->Dlg(), CELL_WHITE)) << "a right press clicked a button";
  });
}

INSTANTIATE_TEST_SUITE_P(
    Pointer, RightDrags,
    ::testing::Values(
        // The press on Fill stores nothing: the pan runs from PRIMING, (187-237)/5 = -10 and
        // (137-157)/5 = -4. The move over the picture is reported while Fill holds the grab.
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
  auto d = MakeWindowDriver();
  d->Run([&] {
    const CPoint onFill = At(*d, ON_FILL);
    const auto cell = [&](int x, int y) { return At(*d, Spot{0, {x, y}}); };
    // Painting turns on in the picture; its release over Fill does not reach the window.
    d->Press(PointerButton::Left, cell(37, 37));
    d->Move(onFill);
    d->Release(PointerButton::Left, onFill);
    EXPECT_EQ(d->Dlg().m_painting, 1);
    EXPECT_EQ(d->Dlg().m_cells[CellIndex(37, 37)], BLACK);

    // Pressed on Fill, the pointer moves into the picture (that report paints) and is let go.
    d->Press(PointerButton::Left, onFill);
    d->Move(cell(47, 37));
    d->Release(PointerButton::Left, cell(47, 37));
    EXPECT_EQ(d->Dlg().m_painting, 0) << "the release in the picture did not end painting";
    EXPECT_EQ(d->Dlg().m_cells[CellIndex(47, 37)], BLACK);
    d->Move(cell(57, 37));
    EXPECT_EQ(d->Dlg().m_cells[CellIndex(57, 37)], CELL_WHITE);
    EXPECT_EQ(d->Text(IDC_COORD), "(57;37)");

    // Fill was not clicked by that release, and a click on it still fills.
    int painted = 0;
    for (int x = 0; x < d->Dlg().m_width; ++x) {
      for (int y = 0; y < d->Dlg().m_height; ++y)
        painted += d->Dlg().m_cells[CellIndex(x, y)] != CELL_WHITE;
    }
    EXPECT_EQ(painted, 2);
    d->Press(PointerButton::Left, onFill);
    d->Release(PointerButton::Left, onFill);
    EXPECT_TRUE(LiveAreaIs(d->Dlg(), BLACK));
  });
}

// A double click is two presses and two releases, as a window without double clicks of its own
// hears it: each press reads the pen fields, so a bad field is reported once per press.
TEST(Pointer, ADoubleClickInThePictureIsTwoPresses) {
  auto d = MakeWindowDriver();
  d->Run([&] {
    d->Type(IDC_PEN_R, "abc");
    const CPoint at = At(*d, Spot{0, {37, 37}});
    EXPECT_EQ(d->AnswerMessageBoxesDuring([&] { d->DoubleClick(at); }), 2);
  });
}

// What comes between a press over the picture and its release, which the window then never
// hears: the save dialog, the Go-to dialog, the window menu or the message about a bad pen
// field comes up over it and takes the release; or the pointer leaves the window at once and
// is let go outside it.
enum class Interruption { SaveDialog, GoToDialog, WindowMenu, PenFieldMessage, FastExit };

struct InterruptedStroke {
  const char* name;
  PointerButton button;
  Interruption how;
};

void PrintTo(const InterruptedStroke& s, std::ostream* out) {
  *out << s.name;
}

// The press at `at`, a move with the button held, the interruption and the release.
void Interrupt(IWindowDriver& d, const InterruptedStroke& s, CPoint at) {
  const CPoint held{at.x + 7, at.y};
  const auto bringUp = [&](Key key, unsigned modifiers) {
    d.Press(s.button, at);
    d.Move(held);
    EXPECT_TRUE(
        d.WithSomethingUp([&] { d.PressKey(key, modifiers); }, [&] { d.Release(s.button, held); }))
        << "nothing came up";
  };
  switch (s.how) {
    case Interruption::SaveDialog:
      return bringUp(LetterKey('S'), CTRL);
    case Interruption::GoToDialog:
      return bringUp(LetterKey('G'), CTRL);
    case Interruption::WindowMenu:
      return bringUp(Key::Space, ALT);
    case Interruption::PenFieldMessage:
      d.Type(IDC_PEN_R, "abc");
      EXPECT_TRUE(
          d.WithSomethingUp([&] { d.Press(s.button, at); }, [&] { d.Release(s.button, at); }))
          << "the bad pen field was not reported";
      return;
    case Interruption::FastExit: {
      const CPoint outside{d.Frame().client.cx + 30, at.y};
      d.Press(s.button, at);
      d.Move(outside);
      d.Release(s.button, outside);
      return;
    }
  }
}

class InterruptedStrokes : public ::testing::TestWithParam<InterruptedStroke> {};

// Afterwards the pointer moves over the picture with no button held: the pen paints no cell
// and the read-out shows no drag, until the next press.
TEST_P(InterruptedStrokes, EndAtTheFirstReportWithTheButtonUp) {
  const InterruptedStroke s = GetParam();
  auto d = MakeWindowDriver();
  d->Run([&] {
    const CPoint at = At(*d, Spot{0, {37, 37}});
    Interrupt(*d, s, at);
    ASSERT_TRUE(WaitUntil([&] { return !d->DialogUp().has_value(); }));
    const std::vector<COLORREF> before = pointer_cases::Field(d->Dlg());
    for (const CPoint p : {At(*d, Spot{0, {80, 50}}), At(*d, Spot{0, {90, 60}})}) {
      d->Move(p);
      EXPECT_EQ(d->Text(IDC_COORD), pointer_cases::ReadOutOf(d->Dlg(), p, false));
    }
    EXPECT_TRUE(pointer_cases::Field(d->Dlg()) == before) << "moves with no button held painted";
    EXPECT_EQ(d->Dlg().m_painting, 0);
    EXPECT_EQ(d->Dlg().m_dragging, 0);
  });
}

INSTANTIATE_TEST_SUITE_P(
    Pointer, InterruptedStrokes,
    ::testing::Values(
        InterruptedStroke{"PenBySaveDialog", PointerButton::Left, Interruption::SaveDialog},
        InterruptedStroke{"PenByGoToDialog", PointerButton::Left, Interruption::GoToDialog},
        InterruptedStroke{"PenByWindowMenu", PointerButton::Left, Interruption::WindowMenu},
        InterruptedStroke{"PenByPenFieldMessage", PointerButton::Left,
                          Interruption::PenFieldMessage},
        InterruptedStroke{"PenByFastExit", PointerButton::Left, Interruption::FastExit},
        InterruptedStroke{"DragBySaveDialog", PointerButton::Right, Interruption::SaveDialog},
        InterruptedStroke{"DragByGoToDialog", PointerButton::Right, Interruption::GoToDialog},
        InterruptedStroke{"DragByWindowMenu", PointerButton::Right, Interruption::WindowMenu},
        InterruptedStroke{"DragByFastExit", PointerButton::Right, Interruption::FastExit}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Pointer, AClickOnTheAboutBoxOverThePicturePaintsNothing) {
  auto d = MakeWindowDriver();
  d->Run([&] { CheckAClickOnTheAboutBoxOverThePicturePaintsNothing(*d); });
}

TEST(Pointer, PressesOnTheProgressBarPaintNothing) {
  auto d = MakeWindowDriver();
  d->Run([&] { CheckPressesOnTheProgressBarPaintNothing(*d); });
}

}  // namespace
