// Auto against the pointer on the real Win32 layer, twenty times: while Auto runs, left drags
// paint across the picture and right drags pan the zoomed view, all as window messages served
// between the worker's requests; then the window is closed while a step runs. Every run must
// end its modal loop with no worker left, within a bound that only a hang or a lost wake-up
// would pass.
#include "platform/win32/win32_api.h"

#include <chrono>

#include "tests/win32/win32_session.h"

namespace {

constexpr int RUNS = 20;

LPARAM At(int x, int y) {
  return MAKELPARAM(x, y);
}

// One stroke of pointer messages across the picture, the button held from the first to the
// last; the moves of a right drag pan the view when it is let go.
void Stroke(HWND hwnd, const CRect& picture, int row, bool right) {
  const int y = picture.top + 20 + row * 11;
  ::PostMessageW(hwnd, right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, right ? MK_RBUTTON : MK_LBUTTON,
                 At(picture.left + 200, y));
  for (int x = picture.left + 200; x > picture.left + 2; x -= 17) {
    ::PostMessageW(hwnd, WM_MOUSEMOVE, right ? MK_RBUTTON : MK_LBUTTON, At(x, y + x % 5));
    ServeMessagesFor(1);
  }
  ::PostMessageW(hwnd, right ? WM_RBUTTONUP : WM_LBUTTONUP, 0, At(picture.left + 3, y));
}

TEST(Stress, AutoAgainstPaintingAndPanningThenCloseDuringAStep) {
  for (int run = 1; run <= RUNS; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    Win32Session s;
    std::chrono::steady_clock::time_point closed;
    std::int64_t atClose = 0;
    const CWin32DialogWindow* window = nullptr;
    const INT_PTR result = s.Run([&](HWND hwnd) {
      window = s.Window();
      for (int k = 0; k < 3; ++k) s.Click(IDC_ZOOM_IN);
      s.Click(IDC_AUTO);
      ASSERT_TRUE(WaitUntil([&] { return s.Generation() >= 2; }));
      const CRect picture = s.Dlg().m_picture;
      for (int stroke = 0; stroke < 4; ++stroke)
        Stroke(hwnd, picture, stroke + run % 7, stroke % 2);
      ServeMessagesFor(5);
      EXPECT_TRUE(s.Enabled(IDC_AUTO)) << "Auto stopped by itself";
      atClose = s.Generation();
      closed = std::chrono::steady_clock::now();
      ::PostMessageW(hwnd, WM_SYSCOMMAND, 0xF060 /* SC_CLOSE */, 0);
      EXPECT_TRUE(WaitUntil([&] { return !::IsWindowVisible(hwnd); }, 5000));
    });
    const auto took = std::chrono::steady_clock::now() - closed;
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_LT(took, std::chrono::seconds(2)) << "the close waited for the job too long";
    EXPECT_EQ(TestPlatform().RunningWorkers(window), 0) << "a job outlived its window";
    EXPECT_TRUE(VisibleThreadWindows().empty());
    EXPECT_GE(s.Generation(), atClose);
    // The strokes reached the window between the worker's generations: the right drags moved
    // the zoomed view, and no gesture was left half done.
    std::scoped_lock lock(s.Dlg().m_fieldLock);
    EXPECT_GT(s.Dlg().m_viewX, 0) << "the right drags did not pan";
    EXPECT_FALSE(s.Dlg().m_painting);
    EXPECT_FALSE(s.Dlg().m_dragging);
    if (::testing::Test::HasFailure()) break;
  }
}

}  // namespace
