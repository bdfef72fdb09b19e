// The main window on a display of any resolution, the program aware of it: the layout, the live
// size and the pointer mapping stay those of the standard 96 dots per inch, and the picture is
// shown scaled by the display's factor, each cell a sharp block. The test run has it at 96 and,
// in a run of its own, at 144.
#include "platform/win32/win32_api.h"

#include <cstdio>
#include <cstdlib>

#include "core/cell_grid.h"
#include "tests/win32/win32_session.h"

namespace {

int DisplayDpi() {
  HDC screen = ::GetDC(nullptr);
  const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
  ::ReleaseDC(nullptr, screen);
  return dpi;
}

// A left click at a client position of the window, as the mouse makes it.
void ClickAt(HWND hwnd, int x, int y) {
  POINT p{x, y};
  ::ClientToScreen(hwnd, &p);
  ::SetCursorPos(p.x, p.y);
  INPUT clicks[2] = {};
  for (INPUT& c : clicks) c.type = INPUT_MOUSE;
  clicks[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  clicks[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  ::SendInput(2, clicks, sizeof(INPUT));
}

constexpr COLORREF FILL = RGB(30, 160, 90);

TEST(HighDpi, KeepsTheStandardLiveSizeAndShowsThePictureScaled) {
  const int dpi = DisplayDpi();
  std::printf("display at %d dots per inch\n", dpi);
  if (const char* wanted = std::getenv("MOTTLE_TEST_DPI")) {
    ASSERT_EQ(dpi, std::atoi(wanted)) << "the display's setting did not take";
  }
  const auto real = [dpi](int v) { return ::MulDiv(v, dpi, 96); };

  Win32Session s;
  s.Run([&](HWND hwnd) {
    CAutomatonDlg& dlg = s.Dlg();
    // What the window has at 96 dots per inch under Wine 8 (base units 7 x 13): the frame's
    // 251 x 186 units are 439 x 302 pixels, and the live area is what fits inside, at most 380
    // cells wide.
    EXPECT_EQ(dlg.m_width, 380);
    EXPECT_EQ(dlg.m_height, 297);
    EXPECT_EQ(WindowText(hwnd), "Cellular Automate - 380x297 cells");

    s.Type(IDC_PEN_R, "30");
    s.Type(IDC_PEN_G, "160");
    s.Type(IDC_PEN_B, "90");
    s.Click(IDC_FILL);
    ASSERT_TRUE(LiveAreaIs(dlg, FILL));

    // The picture covers the live area scaled by the display's factor, inside the frame, which
    // the system drew at the display's own scale.
    const CRect pic = dlg.m_picture;
    const RECT shown{real(pic.left), real(pic.top), real(pic.right + 1), real(pic.bottom + 1)};
    const RECT frame = RectIn(s.Item(IDC_PICTURE), hwnd);
    EXPECT_GT(shown.left, frame.left);
    EXPECT_GT(shown.top, frame.top);
    EXPECT_LT(shown.right, frame.right);
    EXPECT_LT(shown.bottom, frame.bottom);
    int across = 0, down = 0;
    const int midY = (shown.top + shown.bottom) / 2, midX = (shown.left + shown.right) / 2;
    for (int x = frame.left; x < frame.right; ++x) across += s.ShownPixel(x, midY) == FILL;
    for (int y = frame.top; y < frame.bottom; ++y) down += s.ShownPixel(midX, y) == FILL;
    EXPECT_EQ(across, shown.right - shown.left) << "the picture's width on the screen";
    EXPECT_EQ(down, shown.bottom - shown.top) << "the picture's height on the screen";
    EXPECT_EQ(s.ShownPixel(shown.left, shown.top), FILL);
    EXPECT_EQ(s.ShownPixel(shown.right - 1, shown.bottom - 1), FILL);

    // A click on the screen position of a cell paints that cell and no other. The picture
    // rectangle's last column and row take no press, so the far corner is one cell in.
    s.Type(IDC_PEN_G, "0");
    const POINT cells[] = {{0, 0}, {101, 57}, {dlg.m_width - 2, dlg.m_height - 2}};
    for (const POINT c : cells) {
      const int x0 = real(pic.left + c.x), x1 = real(pic.left + c.x + 1);
      const int y0 = real(pic.top + c.y), y1 = real(pic.top + c.y + 1);
      ClickAt(hwnd, (x0 + x1) / 2, (y0 + y1) / 2);
      EXPECT_TRUE(WaitUntil([&] {
        std::scoped_lock lock(dlg.m_fieldLock);
        return dlg.m_cells[CellIndex(c.x, c.y)] == RGB(30, 0, 90);
      })) << "cell "
          << c.x << "," << c.y << " was not painted";
      ServeMessagesFor(30);
      EXPECT_EQ(s.ShownPixel(x0, y0), RGB(30, 0, 90)) << "cell " << c.x << "," << c.y;
      EXPECT_EQ(s.ShownPixel(x1 - 1, y1 - 1), RGB(30, 0, 90)) << "cell " << c.x << "," << c.y;
    }
    int painted = 0;
    {
      std::scoped_lock lock(dlg.m_fieldLock);
      for (int y = 0; y < dlg.m_height; ++y) {
        for (int x = 0; x < dlg.m_width; ++x) painted += dlg.m_cells[CellIndex(x, y)] != FILL;
      }
    }
    EXPECT_EQ(painted, 3) << "cells other than the clicked ones changed";
  });
}

}  // namespace
