// One generation on the standard 372 x 297 field, measured beside its limits and its former
// implementation: the traffic floor (plain copies of the same memory, plane after plane and,
// stricter, column by column), the two-phase step and tile renderer the program had before (the
// baseline, kept in tests/support), the naive rule, and the fused step and vector redraw the
// program runs now.
// The ratios are printed at the end, all from this one run.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "core/jump_kernel.h"
#include "core/parity_kernel.h"
#include "core/progress_convention.h"
#include "display/render_cells.h"
#include "tests/support/naive_step.h"
#include "tests/support/reference_renderer.h"
#include "tests/support/reference_step.h"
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

void CopyColumn(const COLORREF* from, COLORREF* to, int x) {
  std::memcpy(to + CellIndex(x, 0), from + CellIndex(x, 0), H * sizeof(COLORREF));
}

// The traffic floor of one generation: the current plane read and the next one written, then
// the next one read and the current one written back, as plain copies, plane after plane.
void BM_TrafficFloor(benchmark::State& state) {
  auto p = RandomPlanes();
  for (auto _ : state) {
    for (int x = 0; x < W; ++x) CopyColumn(p->cur, p->next, x);
    for (int x = 0; x < W; ++x) CopyColumn(p->next, p->cur, x);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_TrafficFloor);

// A stricter floor: the same copies column by column, so that the second reads what the first
// just wrote from the first-level cache and only one plane is read from memory.
void BM_FusedCopyFloor(benchmark::State& state) {
  auto p = RandomPlanes();
  for (auto _ : state) {
    for (int x = 0; x < W; ++x) {
      CopyColumn(p->cur, p->next, x);
      CopyColumn(p->next, p->cur, x);
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FusedCopyFloor);

void BM_ComputeAndCopy(benchmark::State& state) {
  auto p = RandomPlanes();
  for (auto _ : state) {
    ParityGeneration(p->cur, p->next, W, H, CProgressSink());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ComputeAndCopy);

// A jump by 2^59 - 1 generations, one sweep for each of its 59 bits, against one generation.
constexpr std::uint64_t LONG_JUMP = (std::uint64_t{1} << 59) - 1;

void BM_Jump(benchmark::State& state) {
  auto p = RandomPlanes();
  for (auto _ : state) {
    ParityJump(p->cur, p->next, W, H, LONG_JUMP, CProgressSink());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Jump);

void BM_BaselineComputeAndCopy(benchmark::State& state) {
  auto p = RandomPlanes();
  for (auto _ : state) {
    ReferenceTwoPhaseGeneration(p->cur, p->next, W, H, CProgressSink());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BaselineComputeAndCopy);

void BM_NaiveComputeAndCopy(benchmark::State& state) {
  auto p = RandomPlanes();
  for (auto _ : state) {
    NaiveParityStep(p->cur, p->next, W, H);
    for (int x = 0; x < W; ++x) {
      for (int y = 0; y < H; ++y) p->cur[CellIndex(x, y)] = p->next[CellIndex(x, y)];
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_NaiveComputeAndCopy);

// The main window on the recording platform with its recording off: the window core then
// stands behind the dialog as on a real layer, so a progress position costs what it costs
// there, two stores.
struct BenchField {
  std::unique_ptr<CAutomatonDlg> dlg = std::make_unique<CAutomatonDlg>();
  CRecordingPlatform platform{CRecordingPlatform::Threads::Inline};
  CRecordingNativeWindow& window = platform.Open(*dlg, MAIN_DIALOG);

  explicit BenchField(int zoom) {
    window.SetRecording(false);
    platform.JoinWorkers();
    FillRandom(dlg->m_cells, 9);
    dlg->m_zoom = static_cast<std::uint8_t>(zoom);
  }
};

// The whole of Step as it was before: the same lock, label and hand-over, with the two-phase
// generation and the tile renderer, and the progress positions set through the progress bar.
void BaselineStep(CAutomatonDlg& d) {
  std::scoped_lock lock(d.m_fieldLock);
  ReferenceTwoPhaseGeneration(d.m_cells, d.m_next, d.m_width, d.m_height, d.m_progress);
  CBitmap& b = d.m_backBitmap;
  ReferenceRenderInTiles(
      CellView{d.m_cells, d.m_width, d.m_height, d.m_zoom, d.m_viewX, d.m_viewY},
      PixelTarget{b.Bits(), b.Width(), b.Width(), b.Height(), d.m_gridBrush.Colour()},
      d.m_progress);
  d.Invalidate(false);
  d.m_shown.PublishIfDue(b);
  ++d.m_generation;
  char text[24];
  const auto end = std::to_chars(text, text + sizeof text, d.m_generation).ptr;
  d.SetDlgItemText(IDC_GENERATION, std::string_view(text, static_cast<std::size_t>(end - text)));
  d.m_progress.SetPos(0);
}

void BM_Step(benchmark::State& state) {
  BenchField f(static_cast<int>(state.range(0)));
  for (auto _ : state) f.dlg->Step();
}
BENCHMARK(BM_Step)->Arg(1)->Arg(6)->Arg(40);

void BM_BaselineStep(benchmark::State& state) {
  BenchField f(static_cast<int>(state.range(0)));
  for (auto _ : state) BaselineStep(*f.dlg);
}
BENCHMARK(BM_BaselineStep)->Arg(1)->Arg(6)->Arg(40);

void BM_Redraw(benchmark::State& state) {
  BenchField f(static_cast<int>(state.range(0)));
  for (auto _ : state) f.dlg->RedrawView();
}
BENCHMARK(BM_Redraw)->Arg(1)->Arg(6)->Arg(40);

void BM_BaselineRedraw(benchmark::State& state) {
  BenchField f(static_cast<int>(state.range(0)));
  CAutomatonDlg& d = *f.dlg;
  CBitmap& b = d.m_backBitmap;
  for (auto _ : state) {
    ReferenceRenderInTiles(
        CellView{d.m_cells, d.m_width, d.m_height, d.m_zoom, d.m_viewX, d.m_viewY},
        PixelTarget{b.Bits(), b.Width(), b.Width(), b.Height(), d.m_gridBrush.Colour()},
        d.m_progress);
    d.Invalidate(false);
    d.m_shown.PublishIfDue(b);
    d.m_progress.SetPos(0);
  }
}
BENCHMARK(BM_BaselineRedraw)->Arg(1)->Arg(6)->Arg(40);

// Sets the redraw's positions of one step at zoom 1, as the step and the redraw set them, and
// as the program set them before (through the progress bar object).
void BM_ProgressPositions(benchmark::State& state) {
  BenchField f(1);
  const CProgressSink sink = f.dlg->ProgressSink();
  for (auto _ : state) {
    for (int k = 0; k < 3 * W; ++k) sink.SetPos(k);
  }
}
BENCHMARK(BM_ProgressPositions);

void BM_BaselineProgressPositions(benchmark::State& state) {
  BenchField f(1);
  for (auto _ : state) {
    for (int k = 0; k < 3 * W; ++k) f.dlg->m_progress.SetPos(k);
  }
}
BENCHMARK(BM_BaselineProgressPositions);

// Keeps each benchmark's time per iteration for the ratios printed after the run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration)
        times[run.benchmark_name()] = run.GetAdjustedRealTime();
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
  const auto ratio = [&](const char* a, const char* b, const char* goal = "") {
    if (t.count(a) == 0 || t.count(b) == 0 || t[b] == 0) return;
    std::printf("  %-30s / %-30s = %6.2f %s\n", a, b, t[a] / t[b], goal);
  };
  std::printf("\nRatios (time per iteration, same run):\n");
  ratio("BM_ComputeAndCopy", "BM_TrafficFloor", "(goal: at most 1.4)");
  ratio("BM_BaselineComputeAndCopy", "BM_TrafficFloor");
  ratio("BM_ComputeAndCopy", "BM_FusedCopyFloor");
  ratio("BM_BaselineComputeAndCopy", "BM_FusedCopyFloor");
  ratio("BM_TrafficFloor", "BM_FusedCopyFloor");
  ratio("BM_BaselineComputeAndCopy", "BM_ComputeAndCopy");
  ratio("BM_NaiveComputeAndCopy", "BM_ComputeAndCopy");
  ratio("BM_BaselineStep/1", "BM_Step/1", "(goal: at least 1.6)");
  ratio("BM_BaselineStep/6", "BM_Step/6");
  ratio("BM_BaselineStep/40", "BM_Step/40");
  ratio("BM_Step/1", "BM_ComputeAndCopy");
  ratio("BM_Jump", "BM_ComputeAndCopy", "(goal: at most 70)");
  ratio("BM_BaselineRedraw/1", "BM_Redraw/1");
  ratio("BM_BaselineRedraw/6", "BM_Redraw/6");
  ratio("BM_BaselineRedraw/40", "BM_Redraw/40");
  ratio("BM_Redraw/1", "BM_Step/1");
  ratio("BM_BaselineProgressPositions", "BM_ProgressPositions");
  ratio("BM_ProgressPositions", "BM_Step/1");
  if (t.count("BM_ComputeAndCopy")) {
    std::printf("  compute + copy: %.0f generations per second\n", 1e9 / t["BM_ComputeAndCopy"]);
  }
  if (t.count("BM_Step/1")) {
    std::printf(
        "  whole step at zoom 1 (compute, copy, redraw, count): %.0f generations per second\n",
        1e9 / t["BM_Step/1"]);
  }
  if (t.count("BM_Jump")) {
    // Auto runs about 15,000 generations a second on the standard field.
    constexpr double AUTO_RATE = 15000.0;
    constexpr double SECONDS_PER_YEAR = 365.25 * 24 * 3600;
    std::printf(
        "  jump by 2^59 - 1 generations: %.1f microseconds; Auto at %.0f generations"
        " per second would take %.2g years\n",
        t["BM_Jump"] / 1e3, AUTO_RATE,
        static_cast<double>(LONG_JUMP) / AUTO_RATE / SECONDS_PER_YEAR);
  }
  benchmark::Shutdown();
  return 0;
}
