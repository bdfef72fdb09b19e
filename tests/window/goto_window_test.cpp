// "Go to generation..." in the real window: Ctrl+G opens the dialog over the main window, a
// typed target and Enter jump there (the label and the picture show that generation), a target
// out of range is told and changes nothing, the last generation shows whole and Go to then
// says it reaches no further, and while Auto runs the entry is greyed and its key does nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/cell_grid.h"
#include "shell/dialog_layouts.h"
#include "tests/support/reference_renderer.h"
#include "tests/support/reference_step.h"
#include "tests/window/window_driver.h"

namespace {

// The tests find the entry by this text, both in the list of menu entries and when they ask
// whether it is enabled, so it must match the menu letter for letter.
constexpr const char* ENTRY = "Go to generation...";

// Paints a few cells with the pen as the user would, so the field is not uniform.
void PaintSomeCells(IWindowDriver& d) {
  const CRect pic = d.Dlg().m_picture;
  // Two neighbours, one cell far from them and one at the left edge of row 296, which is the last
  // row where the live height is 297.
  for (const CPoint cell : {CPoint{10, 10}, CPoint{11, 10}, CPoint{150, 120}, CPoint{0, 296}}) {
    // A cell's column and row are added as pixels, which holds only while the zoom is x1 and the
    // view unscrolled, as in a newly opened window.
    const CPoint at{pic.left + cell.x, pic.top + cell.y};
    d.Press(PointerButton::Left, at);
    d.Release(PointerButton::Left, at);
  }
}

// The picture of the field `generations` single steps on from the window's field now.
CBitmap ReferencePicture(IWindowDriver& d, int generations) {
  CAutomatonDlg& dlg = d.Dlg();
  // The reference step takes cur and leaves the new generation there, with next as its second
  // plane; both need the whole capacity, not just the live area.
  std::vector<COLORREF> cur, next(GRID_CELLS);
  int zoom = 1, viewX = 0, viewY = 0;
  {
    // Cells, zoom and view are copied under one lock, so that a running job cannot change the
    // field between them. The slow stepping and rendering then work on the copies with the lock
    // released.
    std::scoped_lock lock(dlg.m_fieldLock);
    cur.assign(dlg.m_cells, dlg.m_cells + GRID_CELLS);
    zoom = dlg.m_zoom;
    viewX = dlg.m_viewX;
    viewY = dlg.m_viewY;
  }
  // With generations at 0 the loop does not run and the result is the picture of the field as it
  // stands.
  for (int n = 0; n < generations; ++n) {
    ReferenceTwoPhaseGeneration(cur.data(), next.data(), dlg.m_width, dlg.m_height,
                                CProgressSink());
  }
  CBitmap picture;
  picture.CreateBitmap(dlg.m_width, dlg.m_height);
  ReferenceRenderCellByCell(CellView{cur.data(), dlg.m_width, dlg.m_height, zoom, viewX, viewY},
                            picture, 0xFF00FF, CProgressSink());
  return picture;
}

// Counts the pixels that differ between a fresh grab of the window and the reference, so 0 means
// an exact match. As each call grabs anew, it can be polled while the window is still repainting.
int PixelsUnlike(IWindowDriver& d, const CBitmap& picture) {
  const CRect pic = d.Dlg().m_picture;
  const ShownPicture shown = d.Grab();
  int unlike = 0;
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x)
      unlike += shown.At(pic.left + x, pic.top + y) != picture.GetPixel(x, y);
  }
  return unlike;
}

// The pointer returned points into seen.controls, so seen must outlive it. It is null when the
// dialog has no target field, which callers check before reading it.
const ControlState* Field(const DialogSeen& seen) {
  for (const ControlState& c : seen.controls) {
    if (c.id == IDC_GOTO_TARGET) return &c;
  }
  return nullptr;
}

TEST(GoTo, CtrlGATypedTargetAndEnterShowThatGeneration) {
  auto d = MakeWindowDriver();
  d->Run([&] {
    const std::vector<std::string> menu = d->WindowMenu();
    // Guards the iterator arithmetic below, which steps back seven entries from the end. Only
    // those seven are compared, so whatever stands before them in the menu does not matter.
    ASSERT_GE(menu.size(), 7u);
    EXPECT_EQ(std::vector<std::string>(menu.end() - 7, menu.end()),
              (std::vector<std::string>{"-", "Save image...", ENTRY, "Paste picture\tCtrl+V",
                                        "Copy picture\tCtrl+C", "Fit pictures to the field",
                                        "&About Mottle..."}));
    PaintSomeCells(*d);
    // Must be worked out before the jump, because it counts from the window's present field. That
    // is generation 0 here, so 37 steps on gives generation 37.
    const CBitmap expected = ReferencePicture(*d, 37);
    std::optional<DialogSeen> up;

    const std::optional<DialogSeen> seen =
        d->WithOwnDialog([&] { d->PressKey(LetterKey('G'), CTRL); },
                         [&] {
                           // Taken before the typing, while the field still holds the number the
                           // dialog offered; the checks on "1" below rely on it.
                           up = d->DialogUp();
                           // The field holds the next generation, selected, so the typing replaces
                           // it.
                           d->TypeAtFocus("37");
                           d->PressKey(Key::Enter);
                         });

    ASSERT_TRUE(seen.has_value()) << "Ctrl+G opened no dialog";
    EXPECT_EQ(seen->caption, "Go to generation");
    const CRect client =
        DialogUnitsToPixels(CRect{0, 0, GOTO_DIALOG.cx, GOTO_DIALOG.cy}, d->Facts().baseUnits);
    EXPECT_EQ(seen->client, (CSize{client.Width(), client.Height()}));
    EXPECT_LE(std::abs(seen->offCentre.x), d->Facts().centringSlack);
    EXPECT_LE(std::abs(seen->offCentre.y), d->Facts().centringSlack);
    EXPECT_TRUE(seen->ownedByMain);
    EXPECT_TRUE(seen->mainBlocked);
    EXPECT_EQ(seen->texts, std::vector<std::string>{"Generation:"});
    // An assertion that ends the test here, since the next lines index controls 2 and 3.
    ASSERT_EQ(seen->controls.size(), 4u);
    EXPECT_EQ(seen->controls[2].kind, "default push button");
    EXPECT_EQ(seen->controls[2].text, "OK");
    EXPECT_EQ(seen->controls[3].kind, "push button");
    EXPECT_EQ(seen->controls[3].text, "Cancel");
    ASSERT_TRUE(up.has_value());
    const ControlState* field = Field(*up);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text, "1");
    EXPECT_EQ(field->selected, "1");
    EXPECT_TRUE(field->focused);

    ASSERT_TRUE(d->WaitIdle());
    // The label and the picture may catch up only after the job has ended, so both are waited for
    // rather than read once.
    ASSERT_TRUE(WaitUntil([&] { return d->GenerationLabel() == 37; }));
    EXPECT_EQ(d->Generation(), 37);
    EXPECT_TRUE(WaitUntil([&] { return PixelsUnlike(*d, expected) == 0; }))
        << PixelsUnlike(*d, expected) << " pixels unlike generation 37";
    EXPECT_EQ(d->Progress().position, 0);
  });
}

TEST(GoTo, ATargetOutOfRangeIsToldAndChangesNothing) {
  auto d = MakeWindowDriver();
  d->Run([&] {
    PaintSomeCells(*d);
    // One step brings the field to generation 1, so the lowest target allowed is 2 and typing 1
    // asks for the current generation.
    d->Click(IDC_STEP);
    ASSERT_TRUE(d->WaitIdle());
    const CBitmap before = ReferencePicture(*d, 0);
    std::optional<MessageBoxSeen> told;
    std::optional<DialogSeen> after;

    const std::optional<DialogSeen> seen =
        d->WithOwnDialog([&] { d->PressKey(LetterKey('G'), CTRL); },
                         [&] {
                           d->TypeAtFocus("1");  // the current generation
                           // The message box comes up over the open dialog, so it is answered
                           // inside the dialog's own callback. The dialog is looked at again
                           // afterwards to show that the refusal left it open.
                           told = d->AnswerNextMessageBox([&] { d->PressKey(Key::Enter); });
                           after = d->DialogUp();
                           // The refused target keeps the dialog up, so Esc has to close it before
                           // the callback returns.
                           d->PressKey(Key::Escape);
                         });

    ASSERT_TRUE(seen.has_value());
    ASSERT_TRUE(told.has_value()) << "no message for a target out of range";
    EXPECT_EQ(told->text, "Please enter a whole number from 2 to 1000000000000000000.");
    ASSERT_TRUE(after.has_value()) << "the dialog closed on a target out of range";
    const ControlState* field = Field(*after);
    ASSERT_NE(field, nullptr);
    // The refused number is selected again, so that the next typing replaces it.
    EXPECT_EQ(field->selected, "1");
    EXPECT_TRUE(field->focused);
    EXPECT_FALSE(d->DialogUp().has_value()) << "Esc left the dialog open";
    ASSERT_TRUE(d->WaitIdle());
    EXPECT_EQ(d->Generation(), 1);
    EXPECT_EQ(d->GenerationLabel(), 1);
    EXPECT_EQ(PixelsUnlike(*d, before), 0);
  });
}

// Ctrl+G with the field at or past the last generation: one message and no dialog.
std::optional<MessageBoxSeen> CtrlGTells(IWindowDriver& d) {
  std::optional<MessageBoxSeen> told;
  // The key is pressed inside both watchers, so a dialog opened by mistake is noticed as well as
  // the message. Nothing is to be done in a dialog, hence the empty second callback.
  const std::optional<DialogSeen> opened = d.WithOwnDialog(
      [&] { told = d.AnswerNextMessageBox([&] { d.PressKey(LetterKey('G'), CTRL); }); }, [] {});
  EXPECT_FALSE(opened.has_value())
      << "Ctrl+G opened the dialog at generation " << d.Text(IDC_GENERATION);
  return told;
}

TEST(GoTo, TheLastGenerationShowsWholeAndGoToThenReachesNoFurther) {
  auto d = MakeWindowDriver();
  d->Run([&] {
    d->WithOwnDialog([&] { d->PressKey(LetterKey('G'), CTRL); },
                     [&] {
                       d->TypeAtFocus("1000000000000000000");
                       d->PressKey(Key::Enter);
                     });
    ASSERT_TRUE(d->WaitIdle());
    // Compared as text, so that a digit lost from the read-out shows.
    ASSERT_TRUE(WaitUntil([&] { return d->Text(IDC_GENERATION) == "1000000000000000000"; }))
        << "the label reads " << d->Text(IDC_GENERATION);
    // Every digit is drawn inside the label, in the label's own font.
    const ControlState label = d->Control(IDC_GENERATION);
    EXPECT_EQ(label.text, "1000000000000000000");
    EXPECT_LE(d->TextWidth(IDC_GENERATION), label.rect.Width())
        << "the read-out is cut off: its text is wider than the label";

    const std::string message =
        "The field is past generation 1000000000000000000, the last that Go to can reach.";
    for (const char* generation : {"1000000000000000000", "1000000000000000001"}) {
      // On the first pass the label already reads the last generation and no step is made. On the
      // second, one click on Step takes the field to 1000000000000000001, past what Go to can
      // reach, and the message must be the same.
      if (d->Text(IDC_GENERATION) != generation) {
        d->Click(IDC_STEP);
        ASSERT_TRUE(d->WaitIdle());
        ASSERT_TRUE(WaitUntil([&] { return d->Text(IDC_GENERATION) == generation; }));
      }
      const std::optional<MessageBoxSeen> told = CtrlGTells(*d);
      ASSERT_TRUE(told.has_value()) << "no message at generation " << generation;
      EXPECT_EQ(told->text, message);
      EXPECT_TRUE(told->ownedByMain);
      EXPECT_TRUE(d->Idle()) << "Ctrl+G started a job at generation " << generation;
      EXPECT_EQ(d->Text(IDC_GENERATION), generation);
    }
  });
}

TEST(GoTo, TheEntryIsGreyedWhileAutoRunsAndCtrlGDoesNothing) {
  auto d = MakeWindowDriver();
  d->Run([&] {
    EXPECT_EQ(d->WindowMenuEntryEnabled(ENTRY), true);
    d->Click(IDC_AUTO);
    EXPECT_TRUE(WaitUntil([&] { return d->WindowMenuEntryEnabled(ENTRY) == false; }));
    const std::optional<DialogSeen> seen =
        d->WithOwnDialog([&] { d->PressKey(LetterKey('G'), CTRL); }, [] {});
    EXPECT_FALSE(seen.has_value()) << "Ctrl+G opened the dialog while Auto ran";
    // The second click turns Auto off, but its last step may still be running, so the entry is
    // checked only once the window is idle.
    d->Click(IDC_AUTO);
    ASSERT_TRUE(d->WaitIdle());
    EXPECT_EQ(d->WindowMenuEntryEnabled(ENTRY), true);
  });
}

}  // namespace
