// A main window on the recording platform, initialised as the modal run would initialise it,
// optionally with a picture frame of another size so that any live size can be tried.
#pragma once

#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/recording/recording_window.h"
#include "shell/automaton_dlg.h"
#include "shell/dialog_layouts.h"
#include "shell/resource_ids.h"

struct TestWindow {
  // The platform goes first at the end, so that real worker threads are joined while the
  // window object they use still exists.
  std::unique_ptr<CAutomatonDlg> dlg = std::make_unique<CAutomatonDlg>();
  CRecordingWindow window{MAIN_DIALOG};
  CRecordingPlatform platform;

  explicit TestWindow(std::optional<CSize> live = std::nullopt,
                      CRecordingPlatform::Threads threads = CRecordingPlatform::Threads::Inline)
      : platform(threads) {
    if (live)
      window.SetControlRect(IDC_PICTURE, CRect{11, 11, 11 + live->cx + 5, 11 + live->cy + 5});
    window.Open(*dlg);
    // The start-up Reset runs as a job; a test begins once it has finished.
    platform.JoinWorkers();
  }

  COLORREF& Cell(int x, int y) { return dlg->m_cells[CellIndex(x, y)]; }
  COLORREF Pixel(int x, int y) const { return dlg->m_backBitmap.GetPixel(x, y); }
  void SetZoom(int zoom) { dlg->m_zoom = static_cast<std::uint8_t>(zoom); }
};

// Random 24-bit colours, reproducible from the seed.
inline void FillRandom(COLORREF* plane, std::uint32_t seed) {
  std::mt19937 rng(seed);
  for (int k = 0; k < GRID_CELLS; ++k) plane[k] = rng() & 0xFFFFFFu;
}

// A whole plane, or the window's current plane, as a vector to compare.
inline std::vector<COLORREF> Plane(const COLORREF* plane) {
  return {plane, plane + GRID_CELLS};
}
inline std::vector<COLORREF> Plane(const TestWindow& t) {
  return Plane(t.dlg->m_cells);
}

// prefix followed by the number. Appending keeps clear of a false overlap warning that GCC 12
// gives for "literal" + std::string.
inline std::string Tagged(std::string prefix, long long n) {
  return prefix += std::to_string(n);
}
