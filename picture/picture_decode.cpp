// The steps from a picture file's bytes to a picture.
#include "picture/picture_decode.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "picture/bmp_decoder.h"
#include "picture/picture_file.h"

namespace {

// Keeps every row a codec hands over, as the whole picture.
class CWholePicture : public IPictureRows {
 public:
  void Begin(int width, int height) override {
    m_image.width = width;
    m_image.height = height;
    m_image.pixels.assign(static_cast<std::size_t>(width) * height, 0);
  }
  void Row(int y, const COLORREF* colours) override {
    const std::size_t start = static_cast<std::size_t>(y) * m_image.width;
    std::copy(colours, colours + m_image.width, m_image.pixels.begin() + start);
  }
  CLoadedImage Take() { return std::move(m_image); }

 private:
  CLoadedImage m_image;
};

bool IsBmp(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M';
}

}  // namespace

CImageLoadResult DecodePicture(std::span<const std::uint8_t> bytes, const CPictureRequest& request,
                               IPictureCodec& codec) {
  if (IsBmp(bytes)) return DecodeBmp(bytes, request.maxPixels);
  CWholePicture rows;
  CImageLoadResult result;
  if (auto refusal = codec.Decode(bytes, CDecodeRequest{request.maxPixels}, rows)) {
    result.error = std::move(*refusal);
    return result;
  }
  result.ok = true;
  result.image = rows.Take();
  return result;
}

CImageLoadResult ReadPictureFile(const std::string& path, const CPictureRequest& request,
                                 IFileSystem& files, IPictureCodec& codec) {
  CPictureFileBytes file = ReadPictureFileBytes(path, files);
  if (!file.ok) {
    CImageLoadResult refused;
    refused.error = std::move(file.error);
    return refused;
  }
  return DecodePicture(file.bytes, request, codec);
}
