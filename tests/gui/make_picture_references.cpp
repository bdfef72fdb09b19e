// Writes the Qt layer's decoding of each JPEG file of the picture-codec case table as a PPM
// file beside it (tests/data/pictures/<name>_qt.ppm): the reference both layers are compared
// with. Run by make_jpeg_cases.sh when the JPEG files change; its output is committed.
// Usage: make_picture_references <tests/data/pictures>
#include <cstdio>
#include <fstream>
#include <string>

#include "picture/picture_decode.h"
#include "platform/qt/qt_picture_codec.h"
#include "tests/support/picture_codec_cases.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  CQtPictureCodec codec;
  for (const PictureCodecCase& c : PictureCodecCases()) {
    if (c.fileName.empty()) continue;
    const CImageLoadResult loaded =
        DecodePicture(c.file, CPictureRequest{MAX_IMPORT_PIXELS, 4096, 4096, false}, codec);
    if (!loaded.ok) {
      std::fprintf(stderr, "%s: %s\n", c.fileName.c_str(), loaded.error.c_str());
      return 1;
    }
    const std::string path =
        std::string(argv[1]) + "/" + c.fileName.substr(0, c.fileName.find('.')) + "_qt.ppm";
    const auto file = PnmFromPicture(loaded.image);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  }
  return 0;
}
