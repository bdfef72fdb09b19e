// Decoding and encoding pictures on Qt's image readers and writers.
#include "platform/qt/qt_picture_codec.h"

std::optional<std::string> CQtPictureCodec::Decode(std::span<const std::uint8_t>,
                                                   const CDecodeRequest&, IPictureRows&) {
  return std::string("it is not a BMP picture");
}

std::variant<std::vector<std::uint8_t>, std::string> CQtPictureCodec::EncodePng(
    const CLoadedImage&) {
  return std::string("PNG pictures cannot be written");
}
