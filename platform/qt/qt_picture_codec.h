// CQtPictureCodec: the picture codec of this layer, on Qt's image readers and writers.
#pragma once

#include "picture/picture_codec.h"

class CQtPictureCodec : public IPictureCodec {
 public:
  std::optional<std::string> Decode(std::span<const std::uint8_t> bytes,
                                    const CDecodeRequest& request, IPictureRows& rows) override;
  std::variant<std::vector<std::uint8_t>, std::string> EncodePng(
      const CLoadedImage& image) override;
};
