// The steps from a picture file's bytes to a picture: the header and the file's completeness
// first, then the pixel limit, then the decoder, whose rows are kept only as far as the field
// needs them.
#include "picture/picture_decode.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>

#include "picture/bmp_decoder.h"
#include "picture/picture_file.h"
#include "picture/picture_fit.h"
#include "picture/picture_header.h"

namespace {

CImageLoadResult Refused(std::string reason) {
  CImageLoadResult refused;
  refused.error = std::move(reason);
  return refused;
}

bool HasField(const CPictureRequest& request) {
  return request.fieldWidth > 0 && request.fieldHeight > 0;
}

// Takes a decoded picture's rows and keeps what goes onto the field: the part a centred
// placement shows, or, when fitting a picture larger than the field, its area average at the
// fitted size. Without a field it keeps the whole picture. Rows that do not match the size the
// decoder announced, or a kept row left out, make the picture damaged.
class CFieldRows : public IPictureRows {
 public:
  explicit CFieldRows(const CPictureRequest& request) : m_request(request) {}

  void Begin(int width, int height) override {
    m_begun = true;
    m_failed =
        m_failed || width <= 0 || height <= 0 || std::int64_t{width} * height > m_request.maxPixels;
    if (m_failed) return;
    m_width = width;
    m_height = height;
    const bool field = HasField(m_request);
    const CPictureSize fitted =
        FittedSize(width, height, m_request.fieldWidth, m_request.fieldHeight);
    if (field && m_request.fit && fitted != CPictureSize{width, height}) {
      m_average.emplace(width, height, fitted.width, fitted.height);
      return;
    }
    m_columns = field ? PlacedSpan(width, m_request.fieldWidth) : CPictureSpan{0, width};
    m_rows = field ? PlacedSpan(height, m_request.fieldHeight) : CPictureSpan{0, height};
    m_kept.width = m_columns.end - m_columns.first;
    m_kept.height = m_rows.end - m_rows.first;
    m_kept.pixels.assign(static_cast<std::size_t>(m_kept.width) * m_kept.height, 0);
  }

  bool Keeps(int y) const override {
    return !m_begun || m_average || (y >= m_rows.first && y < m_rows.end);
  }

  void Row(int y, const COLORREF* colours) override {
    m_failed = m_failed || !m_begun || y < m_next || y >= m_height || KeepsAny(m_next, y);
    if (m_failed) return;
    m_next = y + 1;
    if (m_average) {
      m_average->AddRow(y, colours);
      return;
    }
    if (y < m_rows.first || y >= m_rows.end) return;
    const std::size_t start = static_cast<std::size_t>(y - m_rows.first) * m_kept.width;
    std::copy(colours + m_columns.first, colours + m_columns.end, m_kept.pixels.begin() + start);
  }

  CImageLoadResult Result() {
    if (m_failed || !m_begun || KeepsAny(m_next, m_height)) {
      return Refused(DAMAGED_PICTURE_REASON);
    }
    CImageLoadResult loaded;
    loaded.ok = true;
    loaded.image = m_average ? m_average->Take() : std::move(m_kept);
    return loaded;
  }

 private:
  // Whether any of the rows [first, end) is kept: all of them when averaging.
  bool KeepsAny(int first, int end) const {
    if (first >= end) return false;
    if (m_average) return true;
    return std::max(first, m_rows.first) < std::min(end, m_rows.end);
  }

  CPictureRequest m_request;
  bool m_begun = false;
  bool m_failed = false;
  int m_width = 0;
  int m_height = 0;
  // The first row that has not come yet.
  int m_next = 0;
  CPictureSpan m_columns;
  CPictureSpan m_rows;
  CLoadedImage m_kept;
  std::optional<CAreaAverage> m_average;
};

// Our own decoder gives the whole picture at once; it goes through the same keeping as a
// codec's rows.
CImageLoadResult KeptForField(CImageLoadResult whole, const CPictureRequest& request) {
  if (!whole.ok || !HasField(request)) return whole;
  CFieldRows rows(request);
  const CLoadedImage& image = whole.image;
  rows.Begin(image.width, image.height);
  for (int y = 0; y < image.height; ++y) {
    rows.Row(y, image.pixels.data() + static_cast<std::size_t>(y) * image.width);
  }
  return rows.Result();
}

}  // namespace

CImageLoadResult DecodePicture(std::span<const std::uint8_t> bytes, const CPictureRequest& request,
                               IPictureCodec& codec) {
  // Bytes that came from elsewhere than a file (the clipboard) meet the file's limit here.
  if (static_cast<std::int64_t>(bytes.size()) > MAX_PICTURE_FILE_BYTES) {
    return Refused(PictureFileTooLargeReason());
  }
  auto checked = ReadPictureHeader(bytes);
  if (auto* reason = std::get_if<std::string>(&checked)) return Refused(std::move(*reason));
  const CPictureHeader& header = std::get<CPictureHeader>(checked);
  if (header.format == CPictureFormat::Bmp) {
    return KeptForField(DecodeBmp(bytes, request.maxPixels), request);
  }
  if (auto refusal = HeaderLimitRefusal(header, request.maxPixels))
    return Refused(std::move(*refusal));
  CDecodeRequest decode{request.maxPixels};
  if (request.fit && HasField(request)) {
    decode.fitWidth = request.fieldWidth;
    decode.fitHeight = request.fieldHeight;
  }
  CFieldRows rows(request);
  if (auto refusal = codec.Decode(bytes, decode, rows)) return Refused(std::move(*refusal));
  return rows.Result();
}

CImageLoadResult ReadPictureFile(const std::string& path, const CPictureRequest& request,
                                 IFileSystem& files, IPictureCodec& codec) {
  CPictureFileBytes file = ReadPictureFileBytes(path, files);
  if (!file.ok) return Refused(std::move(file.error));
  return DecodePicture(file.bytes, request, codec);
}
