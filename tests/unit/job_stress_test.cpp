// Auto running on a real worker thread while this thread, standing in for the user-interface
// thread, paints cells, pans, moves the pointer and paints the window; then Auto off and on
// again, and the window closed during a step. Built under ThreadSanitizer as well, which judges the
// locking.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <vector>

#include "tests/support/naive_step.h"
#include "tests/support/test_window.h"

namespace {

using Clock = std::chrono::steady_clock;

int Generation(TestWindow& t) {
  std::scoped_lock lock(t.dlg->m_fieldLock);
  return t.dlg->m_generation;
}

void WaitForGeneration(TestWindow& t, int atLeast) {
  const auto deadline = Clock::now() + std::chrono::seconds(30);
  while (Generation(t) < atLeast && Clock::now() < deadline) std::this_thread::yield();
  ASSERT_GE(Generation(t), atLeast) << "Auto made no progress";
}

// Switches Auto off the way the user does and waits for the job to end.
void StopAuto(TestWindow& t) {
  t.window.Click(IDC_AUTO);
  t.platform.JoinWorkers();
  ASSERT_TRUE(t.window.Enabled(IDC_STEP));
  ASSERT_TRUE(t.window.Enabled(IDC_AUTO));
}

CPoint PictureCentre(const TestWindow& t) {
  const CRect& p = t.dlg->m_picture;
  return CPoint{(p.left + p.right) / 2, (p.top + p.bottom) / 2};
}

TEST(JobStress, PointerGesturesDuringAutoThenOffOnAndCloseDuringAStep) {
  TestWindow t(std::nullopt, CRecordingPlatform::Threads::Real);
  t.window.SetRecording(false);
  t.window.Type(IDC_PEN_R, "255");
  t.window.Click(IDC_AUTO);
  ASSERT_FALSE(t.window.Enabled(IDC_STEP));

  std::mt19937 rng(3);
  const CRect& pic = t.dlg->m_picture;
  std::uniform_int_distribution<int> px(pic.left - 5, pic.right + 5),
      py(pic.top - 5, pic.bottom + 5);
  const auto until = Clock::now() + std::chrono::seconds(10);
  while (Clock::now() < until) {
    const CPoint a{px(rng), py(rng)};
    switch (rng() % 4) {
      case 0:
        t.dlg->OnLButtonDown(MK_LBUTTON, a);
        t.dlg->OnMouseMove(MK_LBUTTON, CPoint{a.x + 1, a.y});
        t.dlg->OnLButtonUp(0, a);
        break;
      case 1:
        t.dlg->OnRButtonDown(MK_RBUTTON, a);
        t.dlg->OnMouseMove(MK_RBUTTON, CPoint{a.x + 3, a.y - 2});
        t.dlg->OnRButtonUp(0, CPoint{px(rng), py(rng)});
        break;
      case 2:
        // A repaint of the window while the job draws.
        t.window.Paint();
        break;
      default:
        t.dlg->OnMouseMove(0, a);
        break;
    }
    // Zoom stays locked while Auto runs; a press must change nothing.
    t.window.Click(IDC_ZOOM_IN);
  }
  EXPECT_EQ(t.dlg->m_zoom, 1);
  ASSERT_NO_FATAL_FAILURE(StopAuto(t));
  const int stopped = t.dlg->m_generation;
  EXPECT_GT(stopped, 0);

  t.window.Click(IDC_AUTO);
  ASSERT_NO_FATAL_FAILURE(WaitForGeneration(t, stopped + 3));
  t.dlg->OnMouseMove(0, PictureCentre(t));
  t.dlg->OnCancel();
  t.platform.JoinWorkers();
  EXPECT_TRUE(t.window.Ended());
  EXPECT_EQ(t.window.EndResult(), IDCANCEL);
  EXPECT_EQ(t.window.Text(IDC_GENERATION), std::to_string(t.dlg->m_generation));
}

// One cell painted into an all-black field while Auto runs. The rule is linear and black stays
// black, so the final field must be that single cell stepped over the generations since the
// paint, for some generation in the window in which the paint happened.
TEST(JobStress, ACellPaintedDuringAutoIsNeverLost) {
  constexpr int W = 23, H = 17;
  for (int round = 0; round < 20; ++round) {
    TestWindow t(CSize{W, H}, CRecordingPlatform::Threads::Real);
    t.window.SetRecording(false);
    t.window.Type(IDC_PEN_G, std::to_string(1 + round));
    t.window.Click(IDC_FILL);  // black pen from the other fields: green only where painted
    std::fill(t.dlg->m_cells, t.dlg->m_cells + GRID_CELLS, 0u);
    t.window.Click(IDC_AUTO);
    ASSERT_NO_FATAL_FAILURE(WaitForGeneration(t, 2 + round % 5));
    const int before = Generation(t);
    const CPoint at{t.dlg->m_picture.left + 5 + round % 7, t.dlg->m_picture.top + 3 + round % 5};
    t.dlg->OnLButtonDown(0, at);
    t.dlg->OnLButtonUp(0, at);
    const int after = Generation(t);
    ASSERT_NO_FATAL_FAILURE(StopAuto(t));
    const int final = t.dlg->m_generation;

    const COLORREF pen = t.dlg->PenColour();
    std::vector<COLORREF> cur(GRID_CELLS, 0), next(GRID_CELLS, 0);
    cur[CellIndex(at.x - t.dlg->m_picture.left, at.y - t.dlg->m_picture.top)] = pen;
    bool matched = false;
    for (int g = after; g >= before && !matched; --g) {
      // Step the lone cell from generation g to the final one and compare.
      std::vector<COLORREF> field = cur;
      for (int n = g; n < final; ++n) {
        NaiveParityStep(field.data(), next.data(), W, H);
        for (int x = 0; x < W; ++x) {
          for (int y = 0; y < H; ++y) field[CellIndex(x, y)] = next[CellIndex(x, y)];
        }
      }
      matched = true;
      for (int x = 0; x < W && matched; ++x) {
        for (int y = 0; y < H && matched; ++y) matched = field[CellIndex(x, y)] == t.Cell(x, y);
      }
    }
    EXPECT_TRUE(matched) << "round " << round << ": painted between generations " << before
                         << " and " << after << ", stopped at " << final;
  }
}

}  // namespace
