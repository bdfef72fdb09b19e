// One generation's compute and copy phases against the rule written naively and against a
// plain copy of the same memory, and the redraw at three zooms, on the standard 372 x 297 field.
// The ratios are printed at the end, all from this one run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "core/parity_kernel.h"
#include "tests/support/naive_step.h"
#include "tests/support/test_window.h"

namespace {

constexpr int W = 372;
constexpr int H = 297;

struct Planes {
  alignas(64) COLORREF cur[GRID_CELLS];
  alignas(64) COLORREF next[GRID_CELLS];
};

std::unique_ptr<Planes> RandomPlanes() {
  auto p = std::make_unique<Planes>();
  FillRandom(p->cur, 7);
  FillRandom(p->next, 8);
  return p;
}

void BM_ComputeAndCopy(benchmark::State& state) {
  auto p = RandomPlanes();
  for (auto _ : state) {
    for (int x = 0; x < W; ++x) ComputeParityColumn(p->cur, p->next, x, W, H);
    for (int x = 0; x < W; ++x) CopyLiveColumn(p->next, p->cur, x, H);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ComputeAndCopy);

void BM_ComputePhase(benchmark::State& state) {
  auto p = RandomPlanes();
  for (auto _ : state) {
    for (int x = 0; x < W; ++x) ComputeParityColumn(p->cur, p->next, x, W, H);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ComputePhase);

void BM_CopyPhase(benchmark::State& state) {
  auto p = RandomPlanes();
  for (auto _ : state) {
    for (int x = 0; x < W; ++x) CopyLiveColumn(p->next, p->cur, x, H);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CopyPhase);

void BM_NaiveComputeAndCopy(benchmark::State& state) {
  auto p = RandomPlanes();
  for (auto _ : state) {
    NaiveParityStep(p->cur, p->next, W, H);
    for (int x = 0; x < W; ++x) {
      for (int y = 0; y < H; ++y) p->cur[CellIndex(x, y)] = p->next[CellIndex(x, y)];
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NaiveComputeAndCopy);

void BM_MemcpyBothPlanes(benchmark::State& state) {
  auto p = RandomPlanes();
  for (auto _ : state) {
    for (int x = 0; x < W; ++x) CopyLiveColumn(p->cur, p->next, x, H);
    for (int x = 0; x < W; ++x) CopyLiveColumn(p->next, p->cur, x, H);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MemcpyBothPlanes);

void BM_Step(benchmark::State& state) {
  TestWindow t;
  t.window.SetRecording(false);
  FillRandom(t.dlg->m_cells, 9);
  for (auto _ : state) t.dlg->Step();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Step);

void BM_RedrawView(benchmark::State& state) {
  TestWindow t;
  t.window.SetRecording(false);
  FillRandom(t.dlg->m_cells, 10);
  t.SetZoom(static_cast<int>(state.range(0)));
  for (auto _ : state) t.dlg->RedrawView();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RedrawView)->Arg(1)->Arg(6)->Arg(40);

// Keeps each benchmark's time per iteration for the ratios printed after the run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration) times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto& t = reporter.times;
  const auto ratio = [&](const char* a, const char* b) {
    if (t.count(a) == 0 || t.count(b) == 0 || t[b] == 0) return;
    std::printf("  %-28s / %-28s = %6.2f\n", a, b, t[a] / t[b]);
  };
  std::printf("\nRatios (time per iteration, same run):\n");
  ratio("BM_NaiveComputeAndCopy", "BM_ComputeAndCopy");
  ratio("BM_ComputeAndCopy", "BM_MemcpyBothPlanes");
  ratio("BM_RedrawView/1", "BM_ComputeAndCopy");
  ratio("BM_Step", "BM_ComputeAndCopy");
  ratio("BM_ComputePhase", "BM_Step");
  ratio("BM_CopyPhase", "BM_Step");
  ratio("BM_RedrawView/1", "BM_Step");
  if (t.count("BM_ComputeAndCopy")) {
    std::printf("  compute + copy: %.0f generations per second\n", 1e9 / t["BM_ComputeAndCopy"]);
  }
  if (t.count("BM_Step")) {
    std::printf("  whole step at zoom 1 (compute, copy, redraw, count): %.0f generations per second\n",
                1e9 / t["BM_Step"]);
  }
  benchmark::Shutdown();
  return 0;
}
