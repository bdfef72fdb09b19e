// Plain value types shared by the platform layer and the program: points, sizes, rectangles,
// colours (the picture library's, which the window shows) and the handful of integer aliases the
// window code is written with.
#pragma once

#include <cstdint>

#include "picture/colour.h"

using UINT = std::uint32_t;
using LPARAM = std::intptr_t;
using INT_PTR = std::intptr_t;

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
  friend bool operator==(const CRect&, const CRect&) = default;
};

// Message-box styles the program uses.
constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_ICONWARNING = 0x0030;
constexpr UINT MB_ICONINFORMATION = 0x0040;

// Thread priorities, relative to normal.
constexpr int THREAD_PRIORITY_NORMAL = 0;
constexpr int THREAD_PRIORITY_ABOVE_NORMAL = 1;

// The buttons a pointer report shows held, as the pointer handlers' flags carry them.
constexpr UINT MK_LBUTTON = 0x0001;
constexpr UINT MK_RBUTTON = 0x0002;

// Check-box states.
constexpr int BST_UNCHECKED = 0;
constexpr int BST_CHECKED = 1;
