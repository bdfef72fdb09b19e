// A main window on the recording platform, initialised as the modal run would initialise it,
// optionally with a picture frame of another size so that any live size can be tried.
#pragma once

#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/recording/recording_platform.h"
#include "shell/automaton_dlg.h"
#include "shell/dialog_layouts.h"
#include "shell/resource_ids.h"

// Opens the main window; with a live size, on the layout in pixels (a dialog unit one pixel at
// base units 4 x 8), every control where the standard metrics put it but the picture frame,
// which is sized for that many cells.
inline CRecordingNativeWindow& OpenMainWindow(CRecordingPlatform& platform, CDialog& dialog,
                                              std::optional<CSize> live) {
  if (!live) return platform.Open(dialog, MAIN_DIALOG);
  std::vector<ControlTemplate> controls(MAIN_DIALOG.controls.begin(), MAIN_DIALOG.controls.end());
  for (ControlTemplate& c : controls) {
    const CRect r = c.id == IDC_PICTURE ? CRect{11, 11, 11 + live->cx + 5, 11 + live->cy + 5}
                                        : ControlRectPixels(c);
    c.x = r.left;
    c.y = r.top;
    c.cx = r.Width();
    c.cy = r.Height();
  }
  DialogTemplate layout = MAIN_DIALOG;
  const CSize client = DialogClientSizePixels(MAIN_DIALOG);
  layout.cx = client.cx;
  layout.cy = client.cy;
  layout.controls = controls;
  return platform.Open(dialog, layout, CSize{4, 8});
}

struct TestWindow {
  using Threads = CRecordingPlatform::Threads;
  // The platform ends first: it serves and joins the real workers while the window they use is
  // still open, and then closes the window, which the dialog outlives.
  std::unique_ptr<CAutomatonDlg> dlg = std::make_unique<CAutomatonDlg>();
  CRecordingPlatform platform;
  CRecordingNativeWindow& window;

  explicit TestWindow(std::optional<CSize> live = std::nullopt, Threads threads = Threads::Inline)
      : platform(threads), window(OpenMainWindow(platform, *dlg, live)) {
    // The start-up Reset runs as a job; a test begins once it has finished.
    platform.JoinWorkers();
  }

  COLORREF& Cell(int x, int y) { return dlg->m_cells[CellIndex(x, y)]; }
  COLORREF Pixel(int x, int y) const { return dlg->m_backBitmap.GetPixel(x, y); }
  void SetZoom(int zoom) { dlg->m_zoom = static_cast<std::uint8_t>(zoom); }
};

// Chooses "Go to generation..." and answers its dialog with this text and OK.
inline void GoTo(TestWindow& t, const std::string& text) {
  t.platform.ScriptModal([text](CRecordingNativeWindow& dialog) {
    dialog.Type(IDC_GOTO_TARGET, text);
    dialog.Click(IDOK);
  });
  t.window.ChooseMenuEntry(IDM_GOTO);
  t.platform.ScriptModal(nullptr);
}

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
