// Plain value types shared by the platform layer and the program: points, sizes, rectangles,
// colours and the handful of integer aliases the window code is written with.
#pragma once

#include <cstdint>

using UINT = std::uint32_t;
using LPARAM = std::intptr_t;
using INT_PTR = std::intptr_t;

// A colour as the program stores it: red in bits 0-7, green in 8-15, blue in 16-23, top byte 0.
using COLORREF = std::uint32_t;

constexpr COLORREF RGB(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return COLORREF{r} | (COLORREF{g} << 8) | (COLORREF{b} << 16);
}
constexpr std::uint8_t GetRValue(COLORREF c) {
  return static_cast<std::uint8_t>(c);
}
constexpr std::uint8_t GetGValue(COLORREF c) {
  return static_cast<std::uint8_t>(c >> 8);
}
constexpr std::uint8_t GetBValue(COLORREF c) {
  return static_cast<std::uint8_t>(c >> 16);
}

// Command ids the dialog manager itself sends.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

// The help command and the system commands the default handling knows.
constexpr UINT ID_HELP = 0xE146;
constexpr UINT SC_CLOSE = 0xF060;
constexpr UINT SC_KEYMENU = 0xF100;

struct CPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const CPoint&, const CPoint&) = default;
};

struct CSize {
  int cx = 0;
  int cy = 0;
  friend bool operator==(const CSize&, const CSize&) = default;
};

// A rectangle whose right and bottom edges lie outside it, as the window system measures.
struct CRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool PtInRect(CPoint p) const { return left <= p.x && p.x < right && top <= p.y && p.y < bottom; }
  void DeflateRect(int d) {
    left += d;
    top += d;
    right -= d;
    bottom -= d;
  }
  void OffsetRect(int dx, int dy) {
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
  }
  friend bool operator==(const CRect&, const CRect&) = default;
};

// Message-box styles the program uses.
constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_ICONWARNING = 0x0030;
constexpr UINT MB_ICONINFORMATION = 0x0040;

// Thread priorities, relative to normal.
constexpr int THREAD_PRIORITY_NORMAL = 0;
constexpr int THREAD_PRIORITY_ABOVE_NORMAL = 1;

// Check-box states.
constexpr int BST_UNCHECKED = 0;
constexpr int BST_CHECKED = 1;
