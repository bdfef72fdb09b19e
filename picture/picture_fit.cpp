// A source pixel spans out-size units and a result pixel spans size units along each axis, so
// that both axes have size * outSize units: the share of a source pixel in a result pixel is the
// overlap of their spans, an integer, and the shares of each result pixel add up to size.
#include "picture/picture_fit.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstddef>

CPictureSpan PlacedSpan(int size, int fieldSize) {
  const int offset = (fieldSize - size) / 2;
  return {std::max(0, -offset), std::min(size, fieldSize - offset)};
}

CPictureSize FittedSize(int width, int height, int boxWidth, int boxHeight) {
  if (width <= boxWidth && height <= boxHeight) return {width, height};
  const std::int64_t w = width, h = height, bw = boxWidth, bh = boxHeight;
  // The side that meets its edge of the box first keeps the box's size; the other follows.
  if (w * bh >= h * bw) {
    const std::int64_t other = (2 * h * bw + w) / (2 * w);
    return {boxWidth, static_cast<int>(std::clamp<std::int64_t>(other, 1, bh))};
  }
  const std::int64_t other = (2 * w * bh + h) / (2 * h);
  return {static_cast<int>(std::clamp<std::int64_t>(other, 1, bw)), boxHeight};
}

std::vector<CAreaAverage::CShare> CAreaAverage::Shares(int size, int outSize) {
  std::vector<CShare> shares(static_cast<std::size_t>(size));
  for (int k = 0; k < size; ++k) {
    const std::int64_t start = std::int64_t{k} * outSize;
    const std::int64_t to = start / size;
    const std::int64_t boundary = (to + 1) * size;
    shares[static_cast<std::size_t>(k)] = {
        static_cast<int>(to),
        static_cast<std::uint32_t>(std::min<std::int64_t>(outSize, boundary - start))};
  }
  return shares;
}

namespace {

// The largest height whose column sums fit 32 bits.
constexpr int NARROW_SUMS_HEIGHT = static_cast<int>(0xFFFFFFFFu / 255);

}  // namespace

CAreaAverage::CAreaAverage(int width, int height, int outWidth, int outHeight)
    : m_width(width),
      m_height(height),
      m_outWidth(outWidth),
      m_outHeight(outHeight),
      m_columns(Shares(width, outWidth)),
      m_rows(Shares(height, outHeight)),
      m_across(static_cast<std::size_t>(outWidth) * 3) {
  assert(outWidth >= 1 && outWidth <= width && outHeight >= 1 && outHeight <= height);
  const std::size_t columnSums = static_cast<std::size_t>(width) * 4;
  for (int k = 0; k < 2; ++k) {
    if (height <= NARROW_SUMS_HEIGHT) {
      m_narrow[k].assign(columnSums, 0);
    } else {
      m_wide[k].assign(columnSums, 0);
    }
  }
  m_result.width = outWidth;
  m_result.height = outHeight;
  m_result.pixels.assign(static_cast<std::size_t>(outWidth) * outHeight, 0);
}

// The colours are read as four bytes each, red first, which is how a COLORREF lies in memory on
// the little-endian systems the program is built for: one plain loop over bytes, which the
// compiler turns into wide vector arithmetic.
template <typename SUM>
void CAreaAverage::AddWeighted(std::vector<SUM>& sums, const COLORREF* colours,
                               std::uint32_t weight) const {
  static_assert(std::endian::native == std::endian::little);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(colours);
  SUM* out = sums.data();
  const std::size_t count = sums.size();
  const SUM w = weight;
  for (std::size_t k = 0; k < count; ++k) out[k] += SUM{bytes[k]} * w;
}

template <typename SUM>
void CAreaAverage::FinishRow(const std::vector<SUM>& sums) {
  std::fill(m_across.begin(), m_across.end(), 0);
  const auto outWidth = static_cast<std::uint64_t>(m_outWidth);
  for (std::size_t i = 0; i < m_columns.size(); ++i) {
    const CShare share = m_columns[i];
    const SUM* column = &sums[i * 4];
    std::uint64_t* out = &m_across[static_cast<std::size_t>(share.to) * 3];
    const std::uint64_t first = share.weight;
    const std::uint64_t rest = outWidth - first;
    for (int ch = 0; ch < 3; ++ch) out[ch] += column[ch] * first;
    if (rest != 0) {
      for (int ch = 0; ch < 3; ++ch) out[3 + ch] += column[ch] * rest;
    }
  }
  const std::uint64_t area = static_cast<std::uint64_t>(m_width) * m_height;
  COLORREF* row = &m_result.pixels[static_cast<std::size_t>(m_current) * m_outWidth];
  for (int x = 0; x < m_outWidth; ++x) {
    const std::uint64_t* s = &m_across[static_cast<std::size_t>(x) * 3];
    const auto level = [&](int ch) { return static_cast<std::uint8_t>((s[ch] + area / 2) / area); };
    row[x] = RGB(level(0), level(1), level(2));
  }
}

template <typename SUM>
void CAreaAverage::AddRowTo(std::vector<SUM> (&sums)[2], int y, const COLORREF* colours) {
  const CShare share = m_rows[static_cast<std::size_t>(y)];
  // The rows of a result row come one after another, so a source row that starts the next
  // result row means the current one has all of its rows.
  if (share.to != m_current) {
    FinishRow(sums[0]);
    sums[0].swap(sums[1]);
    std::fill(sums[1].begin(), sums[1].end(), 0);
    m_current = share.to;
  }
  const std::uint32_t rest = static_cast<std::uint32_t>(m_outHeight) - share.weight;
  AddWeighted(sums[0], colours, share.weight);
  if (rest != 0) AddWeighted(sums[1], colours, rest);
  // The last source row ends exactly at the last result row's end.
  if (y == m_height - 1) FinishRow(sums[0]);
}

void CAreaAverage::AddRow(int y, const COLORREF* colours) {
  if (!m_narrow[0].empty()) {
    AddRowTo(m_narrow, y, colours);
  } else {
    AddRowTo(m_wide, y, colours);
  }
}

CLoadedImage CAreaAverage::Take() const {
  return m_result;
}
