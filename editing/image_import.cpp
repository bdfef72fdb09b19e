// Loading a bitmap file into the middle of the live area. A picture larger than the live area
// is placed by the same centring rule and cut to the live area, so its middle stays in the
// middle of the field; a file that cannot be read changes nothing and the user is told.
#include <algorithm>

#include "platform/win_app.h"
#include "platform/window_backend.h"
#include "shell/automaton_dlg.h"

namespace {

// Larger pictures are refused before they are decoded: 64 MiB of pixels at most.
constexpr std::int64_t MAX_IMPORT_PIXELS = 16 * 1024 * 1024;

}  // namespace

void CAutomatonDlg::PlaceImage(const CLoadedImage& image) {
  const int x0 = (m_width - image.width) / 2;
  const int y0 = (m_height - image.height) / 2;
  const int firstI = std::max(0, -x0);
  const int endI = std::min(image.width, m_width - x0);
  const int firstJ = std::max(0, -y0);
  const int endJ = std::min(image.height, m_height - y0);
  for (int i = firstI; i < endI; ++i) {
    COLORREF* column = m_cells + CellIndex(x0 + i, 0);
    for (int j = firstJ; j < endJ; ++j) column[y0 + j] = image.Pixel(i, j) & 0xFFFFFFu;
  }
}

void CAutomatonDlg::OnLoadImage() {
  const std::optional<std::string> path = Backend()->GetOpenFileName();
  if (!path) return;
  const CImageLoadResult loaded = GetPlatform()->LoadBitmapFile(*path, MAX_IMPORT_PIXELS);
  if (!loaded.ok) {
    const CWinApp* app = AfxGetApp();
    MessageBox("The file \"" + *path + "\" could not be read as a bitmap:\n" + loaded.error,
               app != nullptr ? app->m_pszAppName : std::string(), MB_OK | MB_ICONWARNING);
    return;
  }
  std::scoped_lock lock(m_fieldLock);
  PlaceImage(loaded.image);
  RedrawView();
}
