// Neither a generation nor a redraw touches the heap: every operator new while they run is
// counted.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/support/code_paths.h"
#include "tests/support/test_window.h"

namespace {
std::atomic<long> g_allocations{0};
}

void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
// GCC inlines gtest's `new` and then takes our replacement's free() for a mismatch with the
// built-in operator new; here every operator new comes from malloc, so the pair matches.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace {

TEST(NoAllocation, StepAndRedrawAllocateNothing) {
  TestWindow t;
  t.window.SetRecording(false);
  for (const bool portable : CodePaths()) {
    const ScopedCodePath path(portable);
    for (const int zoom : {1, 6, 40}) {
      t.SetZoom(zoom);
      const long before = g_allocations.load();
      t.dlg->Step();
      t.dlg->RedrawView();
      EXPECT_EQ(g_allocations.load() - before, 0) << CodePathName(portable) << " zoom " << zoom;
    }
  }
}

}  // namespace
