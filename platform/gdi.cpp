// Drawing into our own bitmaps: fills and frames clipped to the bitmap, copies to the window
// handed to the window's backend.
#include "platform/gdi.h"

#include <algorithm>
#include <new>

#include "platform/dialog.h"
#include "platform/window_backend.h"

// Memory that cannot be had is a failed creation, as a size of no pixels is, and not an
// exception: the caller decides what a missing bitmap means.
bool CBitmap::CreateBitmap(int width, int height) {
  if (width <= 0 || height <= 0) return false;
  std::unique_ptr<COLORREF[]> bits(new (std::nothrow)
                                       COLORREF[static_cast<std::size_t>(width) * height]());
  if (!bits) return false;
  m_bits = std::move(bits);
  m_width = width;
  m_height = height;
  return true;
}

void CBitmap::DeleteObject() {
  // With the size at zero too, a context that still has this bitmap selected clips everything away
  // and never touches the null pixels.
  m_bits.reset();
  m_width = 0;
  m_height = 0;
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF colour) {
  if (m_bitmap == nullptr) return;
  const int w = m_bitmap->Width();
  const int x0 = std::max(x, 0);
  const int y0 = std::max(y, 0);
  const int x1 = std::min(x + cx, w);
  const int y1 = std::min(y + cy, m_bitmap->Height());
  // Rows need no such test, as their loop just doesn't run, but std::fill must not get a reversed
  // range. With x = -3 and cx = 5, columns 0 and 1 are filled.
  if (x0 >= x1) return;
  for (int row = y0; row < y1; ++row) {
    COLORREF* line = m_bitmap->Bits() + static_cast<std::size_t>(row) * w;
    std::fill(line + x0, line + x1, colour);
  }
}

void CDC::FrameRect(const CRect& rect, const CBrush* brush) {
  if (brush == nullptr || rect.right <= rect.left || rect.bottom <= rect.top) return;
  const COLORREF c = brush->Colour();
  const int width = rect.Width();
  const int height = rect.Height();
  FillSolidRect(rect.left, rect.top, width, 1, c);
  // Right and bottom are exclusive, hence the - 1: left 2 and right 6 put the sides in columns 2
  // and 5.
  FillSolidRect(rect.left, rect.bottom - 1, width, 1, c);
  FillSolidRect(rect.left, rect.top, 1, height, c);
  FillSolidRect(rect.right - 1, rect.top, 1, height, c);
}

bool CClientDC::ShowBitmap(int x, int y, int cx, int cy, const CBitmap& bitmap) {
  // True means only that the backend was handed the copy.
  if (m_window == nullptr || m_window->Backend() == nullptr || !bitmap.IsCreated()) return false;
  m_window->Backend()->BlitToWindow(bitmap, CRect{x, y, x + cx, y + cy}, CPoint{0, 0});
  return true;
}

void CClientDC::DrawIcon(int x, int y, HICON icon) {
  if (m_window != nullptr && m_window->Backend() != nullptr && icon != nullptr) {
    m_window->Backend()->DrawIcon(CPoint{x, y}, icon);
  }
}
