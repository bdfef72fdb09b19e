// The platform's own decoders and encoder for the picture formats that are not read by our own
// code: a small seam that each layer fills with its system's codecs (Qt's image readers and
// writers on Linux, the Windows Imaging Component on Windows) and that tests replace. A codec
// works on bytes already read into memory, never on a path, and hands a decoded picture over a
// row at a time, so that nothing larger than the picture the system decoded is ever held.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "picture/picture.h"

// Takes a decoded picture a row at a time, top row first.
class IPictureRows {
 public:
  virtual ~IPictureRows() = default;
  // The size of the picture whose rows follow, as it is shown (turned as its orientation says,
  // and reduced where the decoder reduced it).
  virtual void Begin(int width, int height) = 0;
  // Row y of the picture: width colours, red in the low byte, transparency already mixed with
  // white. The colours need not outlast the call.
  virtual void Row(int y, const COLORREF* colours) = 0;
  // Whether row y is kept once it is handed over. The rows still come in order, but a codec may
  // leave out a row that is not kept, and so spare itself that row's conversion.
  virtual bool Keeps(int /*y*/) const { return true; }
};

// What a decoding may do.
struct CDecodeRequest {
  // The most pixels the picture may have as stored; the decoder's own allocation limit is set
  // to match.
  std::int64_t maxPixels = 0;
  // When both are above zero, the picture is afterwards area-averaged down to fit this box
  // (keeping its aspect), so a decoder that can reduce while it decodes may do so, as long as
  // what it delivers still covers the fitted size and stays within 2 levels a channel of the
  // area average of the whole picture.
  int fitWidth = 0;
  int fitHeight = 0;
};

class IPictureCodec {
 public:
  virtual ~IPictureCodec() = default;
  // Decodes the first frame of the picture in bytes into rows: every pixel as stored, without
  // colour management, 8 bits a channel, palettes and greys expanded, transparency mixed with
  // white, turned as a JPEG's EXIF orientation says. Nothing when it worked, otherwise the
  // reason; a damaged or truncated file is refused as such, and no row of a partial picture is
  // ever handed over before the refusal, so a caller may discard what it received.
  virtual std::optional<std::string> Decode(std::span<const std::uint8_t> bytes,
                                            const CDecodeRequest& request, IPictureRows& rows) = 0;
  // The picture as a PNG file, 8-bit RGB without alpha, lossless; or the reason there is none.
  virtual std::variant<std::vector<std::uint8_t>, std::string> EncodePng(
      const CLoadedImage& image) = 0;
};
