// CWin32PictureCodec: the picture codec of this layer, on the Windows Imaging Component.
#pragma once

#include "picture/picture_codec.h"

class CWin32PictureCodec : public IPictureCodec {
 public:
  std::optional<std::string> Decode(std::span<const std::uint8_t> bytes,
                                    const CDecodeRequest& request, IPictureRows& rows) override;
  std::variant<std::vector<std::uint8_t>, std::string> EncodePng(
      const CLoadedImage& image) override;
};
