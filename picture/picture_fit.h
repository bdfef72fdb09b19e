// The arithmetic that makes a picture field-sized: the part of a picture that a centred
// placement keeps when the picture is larger than the field, and the reduction of a picture to a
// smaller size by area averaging, fed a row at a time so that the whole picture is never held.
#pragma once

#include <cstdint>
#include <vector>

#include "picture/picture.h"

// A half-open range [first, end) of a picture's columns or rows.
struct CPictureSpan {
  int first = 0;
  int end = 0;
};

// The columns (or rows) of a picture of `size` that land in a field of `fieldSize` when the
// picture's first pixel goes to (fieldSize - size) / 2, rounded towards zero: all of them when
// the picture fits, otherwise its middle fieldSize.
CPictureSpan PlacedSpan(int size, int fieldSize);

// A width and height in pixels.
struct CPictureSize {
  int width = 0;
  int height = 0;
  bool operator==(const CPictureSize&) const = default;
};

// The largest size with the aspect of width x height that fits in the box, the other side
// rounded to the nearest pixel and at least 1; the picture's own size when it fits already, since
// a picture is never enlarged.
CPictureSize FittedSize(int width, int height, int boxWidth, int boxHeight);

// Reduces a picture to a smaller size by area averaging: each pixel of the result is the mean of
// the source area it covers, every source pixel counted with the exact share of it that falls
// inside, in integer arithmetic, rounded to the nearest level. It holds the sums of the one or
// two result rows that the incoming source row falls in, a column of the source each, and the
// result, never the source.
class CAreaAverage {
 public:
  // The source is width x height, the result outWidth x outHeight, no larger on either side.
  CAreaAverage(int width, int height, int outWidth, int outHeight);
  // Source row y, width colours; the rows come in order from the top.
  void AddRow(int y, const COLORREF* colours);
  // The result, once every row was added.
  CLoadedImage Take() const;

 private:
  // Where a source column or row goes: the first result column or row it overlaps, and its
  // share there, the rest of its out-size share going to the next one.
  struct CShare {
    int to = 0;
    std::uint32_t weight = 0;
  };
  static std::vector<CShare> Shares(int size, int outSize);

  template <typename SUM>
  void AddWeighted(std::vector<SUM>& sums, const COLORREF* colours, std::uint32_t weight) const;
  template <typename SUM>
  void AddRowTo(std::vector<SUM> (&sums)[2], int y, const COLORREF* colours);
  // Result row m_current from the column sums of its source rows.
  template <typename SUM>
  void FinishRow(const std::vector<SUM>& sums);

  int m_width;
  int m_height;
  int m_outWidth;
  int m_outHeight;
  std::vector<CShare> m_columns;
  std::vector<CShare> m_rows;
  // The result row the sums of index 0 belong to; those of index 1 belong to the next one.
  int m_current = 0;
  // Four sums a source column (red, green, blue and the colour's unused top byte), each a
  // channel's levels weighted by the rows' shares: at most 255 * height, since the shares of a
  // result row add up to height, so 32 bits hold them unless the picture is taller than
  // 16,843,009 rows, when the 64-bit ones are used.
  std::vector<std::uint32_t> m_narrow[2];
  std::vector<std::uint64_t> m_wide[2];
  // One result row's sums across (three a result column), and the result.
  std::vector<std::uint64_t> m_across;
  CLoadedImage m_result;
};
