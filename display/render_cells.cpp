// The redraw. At zoom 1 it is a transpose of the column-major plane into pixel rows: with AVX2,
// blocks of 8 x 8 cells go through eight registers and come out as eight pixel rows, sixteen
// columns at a time so that every row gets a whole cache line; without it, a tile of sixteen
// columns is read downwards and written a pixel row at a time. Above zoom 1 every pixel row of a
// cell row is the same (but for the grid line), so each is built once per tile of columns and
// copied to the rows below it.
#include "display/render_cells.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "core/cell_grid.h"
#include "core/progress_convention.h"
#include "cpu/cpu_features.h"

#if MOTTLE_HAVE_AVX2_PATHS
#include <immintrin.h>
#endif

namespace {

#define MOTTLE_ALWAYS_INLINE inline __attribute__((always_inline))

// The widest tile at zoom 1 on the portable path: one cache line of a back-buffer row.
constexpr int ZOOM_ONE_TILE = 16;
// The widest tile above zoom 1, in pixels: a cell row's pixel row of this many pixels is built
// once and copied, so it should stay in the first-level cache with the rows it is copied to.
constexpr int ZOOMED_TILE_PIXELS = 128;
constexpr int ZOOMED_TILE_COLUMNS = ZOOMED_TILE_PIXELS / 2;

MOTTLE_ALWAYS_INLINE void ReportColumn(const CellView& view, const CProgressSink& progress, int i) {
  progress.SetPos(ProgressPosition(ProgressPhase::Redraw, view.width, i * view.zoom));
}

MOTTLE_ALWAYS_INLINE COLORREF* Row(const PixelTarget& target, int y) {
  return target.bits + static_cast<std::size_t>(y) * target.stride;
}

// Visible columns first to first + n - 1 at zoom 1 from pixel row fromRow down, one pixel row
// after the other; report says whether their progress positions are still to be set.
MOTTLE_ALWAYS_INLINE void ZoomOneColumns(const CellView& view, const PixelTarget& target,
                                         const CProgressSink& progress, int first, int n,
                                         int fromRow, bool report) {
  const COLORREF* cells[ZOOM_ONE_TILE];
  for (int k = 0; k < n; ++k) {
    if (report) ReportColumn(view, progress, first + k);
    cells[k] = view.cells + CellIndex(view.viewX + first + k, view.viewY);
  }
  for (int y = fromRow; y < view.height; ++y) {
    COLORREF* row = Row(target, y) + first;
    for (int k = 0; k < n; ++k) row[k] = cells[k][y];
  }
}

void ZoomOnePortable(const CellView& view, const PixelTarget& target,
                     const CProgressSink& progress) {
  for (int i0 = 0; i0 < view.width; i0 += ZOOM_ONE_TILE) {
    ZoomOneColumns(view, target, progress, i0, std::min(ZOOM_ONE_TILE, view.width - i0), 0, true);
  }
}

#if MOTTLE_HAVE_AVX2_PATHS
// Rows y to y + 7 of eight columns, each column's eight cells one register, written as eight
// pixel rows of eight pixels from out on.
__attribute__((target("avx2"))) MOTTLE_ALWAYS_INLINE void Transpose8x8(
    const COLORREF* const* columns, int y, COLORREF* out, int stride) {
#define MOTTLE_LOAD(k) _mm256_loadu_si256(reinterpret_cast<const __m256i*>(columns[k] + y))
  const __m256i r0 = MOTTLE_LOAD(0), r1 = MOTTLE_LOAD(1), r2 = MOTTLE_LOAD(2), r3 = MOTTLE_LOAD(3);
  const __m256i r4 = MOTTLE_LOAD(4), r5 = MOTTLE_LOAD(5), r6 = MOTTLE_LOAD(6), r7 = MOTTLE_LOAD(7);
#undef MOTTLE_LOAD
  // Pairs of columns interleaved: rows 0, 1 | 4, 5 and rows 2, 3 | 6, 7 of each pair.
  const __m256i t0 = _mm256_unpacklo_epi32(r0, r1), t1 = _mm256_unpackhi_epi32(r0, r1);
  const __m256i t2 = _mm256_unpacklo_epi32(r2, r3), t3 = _mm256_unpackhi_epi32(r2, r3);
  const __m256i t4 = _mm256_unpacklo_epi32(r4, r5), t5 = _mm256_unpackhi_epi32(r4, r5);
  const __m256i t6 = _mm256_unpacklo_epi32(r6, r7), t7 = _mm256_unpackhi_epi32(r6, r7);
  // Four columns of one row in each half: rows 0 | 4, 1 | 5, 2 | 6, 3 | 7.
  const __m256i u0 = _mm256_unpacklo_epi64(t0, t2), u1 = _mm256_unpackhi_epi64(t0, t2);
  const __m256i u2 = _mm256_unpacklo_epi64(t1, t3), u3 = _mm256_unpackhi_epi64(t1, t3);
  const __m256i u4 = _mm256_unpacklo_epi64(t4, t6), u5 = _mm256_unpackhi_epi64(t4, t6);
  const __m256i u6 = _mm256_unpacklo_epi64(t5, t7), u7 = _mm256_unpackhi_epi64(t5, t7);
#define MOTTLE_STORE(row, v) \
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + static_cast<std::size_t>(row) * stride), v)
  MOTTLE_STORE(0, _mm256_permute2x128_si256(u0, u4, 0x20));
  MOTTLE_STORE(1, _mm256_permute2x128_si256(u1, u5, 0x20));
  MOTTLE_STORE(2, _mm256_permute2x128_si256(u2, u6, 0x20));
  MOTTLE_STORE(3, _mm256_permute2x128_si256(u3, u7, 0x20));
  MOTTLE_STORE(4, _mm256_permute2x128_si256(u0, u4, 0x31));
  MOTTLE_STORE(5, _mm256_permute2x128_si256(u1, u5, 0x31));
  MOTTLE_STORE(6, _mm256_permute2x128_si256(u2, u6, 0x31));
  MOTTLE_STORE(7, _mm256_permute2x128_si256(u3, u7, 0x31));
#undef MOTTLE_STORE
}

// Strips of sixteen columns (then one of eight) in 8 x 8 blocks down to the last whole eight
// rows; the rows below them and the last columns short of eight go the portable way.
__attribute__((target("avx2"))) void ZoomOneAvx2(const CellView& view, const PixelTarget& target,
                                                 const CProgressSink& progress) {
  const int blockRows = view.height & ~7;
  int i0 = 0;
  while (view.width - i0 >= 8) {
    const int n = view.width - i0 >= 16 ? 16 : 8;
    const COLORREF* cells[16];
    for (int k = 0; k < n; ++k) {
      ReportColumn(view, progress, i0 + k);
      cells[k] = view.cells + CellIndex(view.viewX + i0 + k, view.viewY);
    }
    for (int y = 0; y < blockRows; y += 8) {
      COLORREF* out = Row(target, y) + i0;
      Transpose8x8(cells, y, out, target.stride);
      if (n == 16) Transpose8x8(cells + 8, y, out + 8, target.stride);
    }
    if (blockRows < view.height) {
      ZoomOneColumns(view, target, progress, i0, n, blockRows, false);
    }
    i0 += n;
  }
  if (i0 < view.width) ZoomOneColumns(view, target, progress, i0, view.width - i0, 0, true);
}
#endif

// Above zoom 1: per tile of visible columns, each cell row's first pixel row (the one under the
// grid line, above zoom 5) is built and copied to the rest of the cell row's pixel rows.
MOTTLE_ALWAYS_INLINE void Zoomed(const CellView& view, const PixelTarget& target,
                                 const CProgressSink& progress) {
  const int z = view.zoom;
  const bool grid = z > 5;
  const COLORREF line = target.gridColour;
  const int columns = VisibleCount(view.width, z);
  const int rows = VisibleCount(view.height, z);
  const int perTile = std::max(1, ZOOMED_TILE_PIXELS / z);
  const COLORREF* cells[ZOOMED_TILE_COLUMNS];
  for (int i0 = 0; i0 < columns; i0 += perTile) {
    const int n = std::min(perTile, columns - i0);
    for (int k = 0; k < n; ++k) {
      ReportColumn(view, progress, i0 + k);
      cells[k] = view.cells + CellIndex(view.viewX + i0 + k, view.viewY);
    }
    const int left = i0 * z;
    const int right = std::min((i0 + n) * z, view.width);
    const std::size_t bytes = static_cast<std::size_t>(right - left) * sizeof(COLORREF);
    for (int j = 0; j < rows; ++j) {
      int y = j * z;
      const int end = std::min(y + z, view.height);
      if (grid) {
        COLORREF* lineRow = Row(target, y) + left;
        std::fill(lineRow, lineRow + (right - left), line);
        if (++y == end) continue;
      }
      COLORREF* first = Row(target, y);
      for (int k = 0; k < n; ++k) {
        int x = left + k * z;
        const int stop = std::min(x + z, right);
        if (grid) first[x++] = line;
        const COLORREF colour = cells[k][j];
        for (; x < stop; ++x) first[x] = colour;
      }
      for (int copy = y + 1; copy < end; ++copy)
        std::memcpy(Row(target, copy) + left, first + left, bytes);
    }
  }
}

void ZoomedPortable(const CellView& view, const PixelTarget& target,
                    const CProgressSink& progress) {
  Zoomed(view, target, progress);
}

#if MOTTLE_HAVE_AVX2_PATHS
__attribute__((target("avx2"))) void ZoomedAvx2(const CellView& view, const PixelTarget& target,
                                                const CProgressSink& progress) {
  Zoomed(view, target, progress);
}
#endif

}  // namespace

void RenderVisibleCells(const CellView& view, const PixelTarget& target,
                        const CProgressSink& progress) {
  if (target.bits == nullptr || target.width < view.width || target.height < view.height) {
    for (int i = 0; i < VisibleCount(view.width, view.zoom); ++i) {
      ReportColumn(view, progress, i);
    }
    return;
  }
  const bool avx2 = UseAvx2Paths();
#if MOTTLE_HAVE_AVX2_PATHS
  if (avx2) {
    if (view.zoom == 1) {
      ZoomOneAvx2(view, target, progress);
    } else {
      ZoomedAvx2(view, target, progress);
    }
    return;
  }
#endif
  (void)avx2;
  if (view.zoom == 1) {
    ZoomOnePortable(view, target, progress);
  } else {
    ZoomedPortable(view, target, progress);
  }
}

void DrawSingleCell(CDC& dc, const CBrush& grid, int zoom, int i, int j, COLORREF colour) {
  if (zoom == 1) {
    dc.SetPixel(i, j, colour);
    return;
  }
  dc.FillSolidRect(i * zoom, j * zoom, zoom, zoom, colour);
  if (zoom > 5) {
    // One pixel wider and taller than the cell: the right and bottom lines lie on the next
    // cells' first column and row, so neighbouring cells share their grid lines.
    dc.FrameRect(CRect{i * zoom, j * zoom, (i + 1) * zoom + 1, (j + 1) * zoom + 1}, &grid);
  }
}
