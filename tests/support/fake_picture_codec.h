// A picture codec for tests that decodes nothing: it hands over the picture it was given, row by
// row, or refuses with the reason it was given, and remembers what it was asked, so that a test
// sees what reaches the platform's codec and what becomes of its rows.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "picture/picture_codec.h"

class CFakePictureCodec : public IPictureCodec {
 public:
  // What Decode hands over; without a picture it refuses with `refusal`.
  std::optional<CLoadedImage> picture;
  std::string refusal = "the fake codec has no picture";
  // Rows Decode hands over before it refuses, as a decoder of a partial picture might.
  int rowsBeforeRefusal = 0;
  // When above zero, the height Decode announces for the picture, whatever it hands over.
  int announcedHeight = 0;
  // Whether Decode leaves out the rows the receiver does not keep, and a row it leaves out
  // whether it is kept or not (none at -1).
  bool skipsUnkept = false;
  int leavesOut = -1;
  // What EncodePng answers: the encoder's bytes for the picture, or, without one, encodeRefusal.
  std::function<std::vector<std::uint8_t>(const CLoadedImage&)> encoder;
  std::string encodeRefusal = "the fake codec writes nothing";

  int decodes = 0;
  CDecodeRequest lastRequest;
  std::vector<CLoadedImage> encodedImages;

  std::optional<std::string> Decode(std::span<const std::uint8_t>, const CDecodeRequest& request,
                                    IPictureRows& rows) override {
    ++decodes;
    lastRequest = request;
    if (!picture) {
      if (rowsBeforeRefusal > 0) rows.Begin(rowsBeforeRefusal, rowsBeforeRefusal);
      const std::vector<COLORREF> row(static_cast<std::size_t>(rowsBeforeRefusal), 0);
      for (int y = 0; y < rowsBeforeRefusal; ++y) rows.Row(y, row.data());
      return refusal;
    }
    rows.Begin(picture->width, announcedHeight > 0 ? announcedHeight : picture->height);
    for (int y = 0; y < picture->height; ++y) {
      if ((skipsUnkept && !rows.Keeps(y)) || y == leavesOut) continue;
      rows.Row(y, picture->pixels.data() + static_cast<std::size_t>(y) * picture->width);
    }
    return std::nullopt;
  }

  std::variant<std::vector<std::uint8_t>, std::string> EncodePng(
      const CLoadedImage& image) override {
    encodedImages.push_back(image);
    if (!encoder) return encodeRefusal;
    return encoder(image);
  }
};
