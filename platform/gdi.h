// The drawing objects of the back buffer: a solid brush, a 32-bit bitmap we own, and a drawing
// context that draws into a selected bitmap with silent clipping or copies one to the window.
#pragma once

#include <cstddef>
#include <memory>

#include "platform/resource_lookup.h"
#include "platform/window_types.h"

class CDialog;

class CBrush {
 public:
  bool CreateSolidBrush(COLORREF colour) {
    m_colour = colour;
    m_created = true;
    return true;
  }
  void DeleteObject() { m_created = false; }
  bool IsCreated() const { return m_created; }
  COLORREF Colour() const { return m_colour; }

 private:
  COLORREF m_colour = 0;
  bool m_created = false;
};

// Pixels in rows from the top, each pixel a COLORREF (red in the low byte).
class CBitmap {
 public:
  // Makes a black bitmap of this size; false for an empty size or when the memory cannot be
  // had, and then the bitmap stays as it was.
  bool CreateBitmap(int width, int height);
  void DeleteObject();
  bool IsCreated() const { return m_bits != nullptr; }
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  COLORREF* Bits() { return m_bits.get(); }
  const COLORREF* Bits() const { return m_bits.get(); }
  COLORREF GetPixel(int x, int y) const {
    return m_bits[static_cast<std::size_t>(y) * m_width + x];
  }
  // Whether the pixels are already in the screen's order (screen_pixels.h) rather than cell
  // colours: the frames handed to the paint handler are converted as they are copied out, so
  // that a paint passes them on untouched.
  bool InScreenOrder() const { return m_screenOrder; }
  void SetScreenOrder(bool screenOrder) { m_screenOrder = screenOrder; }

 private:
  std::unique_ptr<COLORREF[]> m_bits;
  bool m_screenOrder = false;
  int m_width = 0;
  int m_height = 0;
};

// The size of a window's large icon.
constexpr int SM_CXICON = 32;
constexpr int SM_CYICON = 32;

// A drawing context. A memory context draws into the bitmap selected into it; a window context
// (CPaintDC, CClientDC) shows bitmaps and icons in its window. Drawing outside the
// selected bitmap is clipped without a word.
class CDC {
 public:
  CDC() = default;
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;
  virtual ~CDC() = default;

  bool CreateCompatibleDC(CDC* /*screen*/) { return true; }
  void DeleteDC() { m_bitmap = nullptr; }
  void SelectObject(CBitmap* bitmap) { m_bitmap = bitmap; }
  CBitmap* GetSelectedBitmap() const { return m_bitmap; }

  void FillSolidRect(int x, int y, int cx, int cy, COLORREF colour);
  void SetPixel(int x, int y, COLORREF colour) {
    if (m_bitmap == nullptr) return;
    const int w = m_bitmap->Width();
    if (static_cast<unsigned>(x) < static_cast<unsigned>(w) &&
        static_cast<unsigned>(y) < static_cast<unsigned>(m_bitmap->Height())) {
      m_bitmap->Bits()[static_cast<std::size_t>(y) * w + x] = colour;
    }
  }
  // A one-pixel border just inside the half-open rectangle, drawn with the brush's colour.
  void FrameRect(const CRect& rect, const CBrush* brush);

 private:
  CBitmap* m_bitmap = nullptr;
};

// The window's context: copies go to the window on the screen through its backend.
class CClientDC : public CDC {
 public:
  explicit CClientDC(CDialog* window) : m_window(window) {}
  void DrawIcon(int x, int y, HICON icon);
  // Copies a whole bitmap's block at the origin to (x, y) of the window.
  bool ShowBitmap(int x, int y, int cx, int cy, const CBitmap& bitmap);

 private:
  CDialog* m_window;
};

// The context of one paint notification.
class CPaintDC : public CClientDC {
 public:
  explicit CPaintDC(CDialog* window) : CClientDC(window) {}
};
