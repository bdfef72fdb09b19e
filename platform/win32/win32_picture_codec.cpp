// Decoding and encoding pictures on the Windows Imaging Component.
#include "platform/win32/win32_picture_codec.h"

std::optional<std::string> CWin32PictureCodec::Decode(std::span<const std::uint8_t>,
                                                      const CDecodeRequest&, IPictureRows&) {
  return std::string("it is not a BMP picture");
}

std::variant<std::vector<std::uint8_t>, std::string> CWin32PictureCodec::EncodePng(
    const CLoadedImage&) {
  return std::string("PNG pictures cannot be written");
}
