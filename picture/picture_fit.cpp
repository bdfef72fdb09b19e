// A source pixel spans out-size units and a result pixel spans size units along each axis, so
// that both axes have size * outSize units: the share of a source pixel in a result pixel is the
// overlap of their spans, an integer, and the shares of each result pixel add up to size.
#include "picture/picture_fit.h"

#include <algorithm>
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
    shares[static_cast<std::size_t>(k)] = {static_cast<int>(to),
                                           std::min<std::int64_t>(outSize, boundary - start)};
  }
  return shares;
}

CAreaAverage::CAreaAverage(int width, int height, int outWidth, int outHeight)
    : m_width(width),
      m_height(height),
      m_outWidth(outWidth),
      m_outHeight(outHeight),
      m_columns(Shares(width, outWidth)),
      m_rows(Shares(height, outHeight)),
      m_row(static_cast<std::size_t>(outWidth) * 3),
      m_sums(static_cast<std::size_t>(outWidth) * outHeight * 3) {
  assert(outWidth >= 1 && outWidth <= width && outHeight >= 1 && outHeight <= height);
}

void CAreaAverage::AddRow(int y, const COLORREF* colours) {
  std::fill(m_row.begin(), m_row.end(), 0);
  for (int i = 0; i < m_width; ++i) {
    const CShare share = m_columns[static_cast<std::size_t>(i)];
    const COLORREF c = colours[i];
    const std::uint64_t rgb[3] = {GetRValue(c), GetGValue(c), GetBValue(c)};
    std::uint64_t* out = &m_row[static_cast<std::size_t>(share.to) * 3];
    const auto first = static_cast<std::uint64_t>(share.weight);
    const std::uint64_t rest = static_cast<std::uint64_t>(m_outWidth) - first;
    for (int ch = 0; ch < 3; ++ch) out[ch] += rgb[ch] * first;
    if (rest != 0) {
      for (int ch = 0; ch < 3; ++ch) out[3 + ch] += rgb[ch] * rest;
    }
  }
  const CShare share = m_rows[static_cast<std::size_t>(y)];
  const auto first = static_cast<std::uint64_t>(share.weight);
  const std::uint64_t rest = static_cast<std::uint64_t>(m_outHeight) - first;
  const std::size_t stride = m_row.size();
  std::uint64_t* sums = &m_sums[static_cast<std::size_t>(share.to) * stride];
  for (std::size_t k = 0; k < stride; ++k) sums[k] += m_row[k] * first;
  if (rest != 0) {
    for (std::size_t k = 0; k < stride; ++k) sums[stride + k] += m_row[k] * rest;
  }
}

CLoadedImage CAreaAverage::Take() const {
  CLoadedImage image;
  image.width = m_outWidth;
  image.height = m_outHeight;
  image.pixels.resize(static_cast<std::size_t>(m_outWidth) * m_outHeight);
  const std::uint64_t area = static_cast<std::uint64_t>(m_width) * m_height;
  for (std::size_t p = 0; p < image.pixels.size(); ++p) {
    const std::uint64_t* s = &m_sums[p * 3];
    const auto level = [&](int ch) { return static_cast<std::uint8_t>((s[ch] + area / 2) / area); };
    image.pixels[p] = RGB(level(0), level(1), level(2));
  }
  return image;
}
