// Memory under Auto in the real window: ten thousand generations leave the resident memory
// where it stood after the first hundred, and the last painted frame shows the last generation.
#include <QPushButton>

#include <fstream>
#include <string>

#include <unistd.h>

#include "tests/gui/gui_session.h"

namespace {

long ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  long total = 0, resident = 0;
  statm >> total >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Allowance for the allocator's own bookkeeping; a leak of one small allocation per generation
// would pass ten thousand of them and show far above it.
constexpr long ALLOWED_GROWTH_KIB = 512;

TEST(AutoMemory, TenThousandGenerationsDoNotGrowTheResidentMemory) {
#if defined(__SANITIZE_THREAD__)
  // Ten thousand generations take minutes there, and the thread sanitiser's shadow memory
  // makes the figure meaningless; the other window tests run Auto under it.
  GTEST_SKIP() << "too slow, and resident memory is not comparable, under ThreadSanitizer";
#endif
  GuiSession s;
  long after100 = 0, after10100 = 0;
  std::int64_t generations = 0;
  s.Run([&](CQtDialogWindow&) {
    s.Type(IDC_PEN_B, "255");
    s.Click(IDC_FILL);
    s.Dlg().OnLButtonDown(0, CPoint{100, 100});
    s.Dlg().OnLButtonUp(0, CPoint{100, 100});
    s.Click(IDC_AUTO);
    ASSERT_TRUE(WaitUntil([&] { return s.Generation() >= 100; }));
    after100 = ResidentKiB();
    ASSERT_TRUE(WaitUntil([&] { return s.Generation() >= 10100; }, 120000))
        << "Auto reached only generation " << s.Generation();
    after10100 = ResidentKiB();
    s.Click(IDC_AUTO);
    ASSERT_TRUE(s.WaitIdle());
    generations = s.Dlg().m_generation;
    // The frame on screen is the last generation's.
    ServeEventsFor(100);
    const QImage shown = s.Grab();
    for (int x = 0; x < s.Dlg().m_width - 1; x += 7) {
      for (int y = 0; y < s.Dlg().m_height - 1; y += 5) {
        ASSERT_EQ(CellAt(shown, 13 + x, 13 + y), s.Dlg().m_cells[CellIndex(x, y)]) << x << "," << y;
      }
    }
  });
  RecordProperty("resident_kib_after_100", std::to_string(after100));
  RecordProperty("resident_kib_after_10100", std::to_string(after10100));
  std::printf("resident memory: %ld KiB after 100 generations, %ld KiB after 10100 (of %d)\n",
              after100, after10100, static_cast<int>(generations));
#if defined(__SANITIZE_ADDRESS__)
  // AddressSanitizer holds freed memory back in quarantine, so the figure means nothing there.
  GTEST_SKIP() << "resident memory is not comparable under AddressSanitizer";
#else
  EXPECT_LE(after10100 - after100, ALLOWED_GROWTH_KIB);
#endif
}

}  // namespace
