// Pointer cases that the window tests of every real layer run on the main window: the layer
// supplies real pointer input (delivered by its window system, which decides which window and
// control hears it) and the About box; the cases here decide what the main window must make of
// it. Call them from inside the main window's modal run, while no job runs.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "core/cell_grid.h"
#include "editing/pointer_geometry.h"
#include "shell/automaton_dlg.h"
#include "shell/resource_ids.h"

enum class PointerButton { Left, Right };

class IPointerDriver {
 public:
  virtual ~IPointerDriver() = default;
  virtual CAutomatonDlg& Dlg() = 0;
  // A control of the main window, in its client coordinates.
  virtual CRect ControlRect(int id) = 0;
  virtual std::string Text(int id) = 0;
  // Real pointer input at a client point of the main window; each returns once the input has
  // been served. A move keeps the buttons that are down held.
  virtual void Press(PointerButton button, CPoint at) = 0;
  virtual void Move(CPoint to) = 0;
  virtual void Release(PointerButton button, CPoint at) = 0;
  // Opens the About box from the window menu, moves it so that the centre of its OK button lies
  // over the main window's client point `over`, and clicks OK there with real input: a left
  // press and two moves within the button, then whileHeld(), then the release on it. Says
  // whether the About box came up and was closed by that click.
  virtual bool ClickAboutOkOver(CPoint over, const std::function<void()>& whileHeld) = 0;
};

namespace pointer_cases {

inline CPoint Centre(const CRect& r) {
  return CPoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

inline std::vector<COLORREF> Field(const CAutomatonDlg& dlg) {
  return {dlg.m_cells, dlg.m_cells + GRID_CELLS};
}

inline std::string ReadOutOf(CAutomatonDlg& dlg, CPoint p, bool dragging) {
  std::scoped_lock lock(dlg.m_fieldLock);
  char text[READ_OUT_CAPACITY];
  return std::string(FormatReadOut(
      text, FieldCellAt(dlg.m_picture, dlg.m_zoom, {dlg.m_viewX, dlg.m_viewY}, p), dragging));
}

inline void SetView(CAutomatonDlg& dlg, int zoom, int x, int y) {
  std::scoped_lock lock(dlg.m_fieldLock);
  dlg.m_zoom = static_cast<std::uint8_t>(zoom);
  dlg.m_viewX = x;
  dlg.m_viewY = y;
}

}  // namespace pointer_cases

// The About box, the colour chooser and message boxes open over the picture: a click on one of
// their buttons belongs to that window and paints nothing in the main window, nor moves its
// read-out. (Once the box has gone the pointer rests over the picture, and the window system
// may then report it there, so the read-out is looked at while the button is held.)
inline void CheckAClickOnTheAboutBoxOverThePicturePaintsNothing(IPointerDriver& d) {
  using namespace pointer_cases;
  CAutomatonDlg& dlg = d.Dlg();
  const CPoint over = Centre(dlg.m_picture);
  const std::vector<COLORREF> before = Field(dlg);
  const std::string readOut = d.Text(IDC_COORD);
  bool held = false;
  EXPECT_TRUE(d.ClickAboutOkOver(over, [&] {
    held = true;
    EXPECT_TRUE(Field(dlg) == before) << "the press on the About box painted the field";
    EXPECT_EQ(d.Text(IDC_COORD), readOut) << "the main window heard the About box's pointer";
    EXPECT_EQ(dlg.m_painting, 0);
  })) << "the About box did not open and close";
  EXPECT_TRUE(held);
  EXPECT_TRUE(Field(dlg) == before) << "the click on the About box painted the field";
  EXPECT_EQ(dlg.m_painting, 0);
}

// The progress bar keeps the pointer from the window as a button does: a left press on it does
// not turn painting on, even when the next report of the held button comes from inside the
// picture; a right press on it stores no drag start, so a release over the picture pans from
// the last right press that reached the window.
inline void CheckPressesOnTheProgressBarPaintNothing(IPointerDriver& d) {
  using namespace pointer_cases;
  CAutomatonDlg& dlg = d.Dlg();
  const CRect picture = dlg.m_picture;
  const CPoint onBar = Centre(d.ControlRect(IDC_PROGRESS));
  const CPoint priming{picture.left + 187, picture.top + 137};
  const CPoint inPicture{picture.left + 237, picture.top + 157};
  SetView(dlg, 5, 100, 100);
  d.Press(PointerButton::Right, priming);
  d.Release(PointerButton::Right, priming);
  ASSERT_EQ(dlg.m_dragStart, priming);
  const std::vector<COLORREF> before = Field(dlg);

  d.Press(PointerButton::Left, onBar);
  d.Move(inPicture);
  EXPECT_EQ(d.Text(IDC_COORD), ReadOutOf(dlg, inPicture, false))
      << "the move over the picture was not reported";
  d.Release(PointerButton::Left, inPicture);
  EXPECT_TRUE(Field(dlg) == before) << "a left press on the progress bar painted";
  EXPECT_EQ(dlg.m_painting, 0);

  d.Press(PointerButton::Right, onBar);
  d.Move(inPicture);
  d.Release(PointerButton::Right, inPicture);
  const CPoint panned = PannedOrigin({100, 100}, priming, inPicture, 5);
  EXPECT_EQ((CPoint{dlg.m_viewX, dlg.m_viewY}), panned) << "not panned from the last right press";
  EXPECT_EQ(dlg.m_dragging, 0);
  EXPECT_TRUE(Field(dlg) == before);
}
