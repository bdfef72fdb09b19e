// A small whole file of each picture format the platform's codec reads, for the tests that need
// a file of a format rather than its exact cells: what a file that changes while it is read, or a
// huge file that begins as a picture, brings in.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "picture/colour.h"
#include "tests/support/gif_writer.h"
#include "tests/support/picture_codec_cases.h"
#include "tests/support/png_writer.h"

struct SmallPictureFile {
  const char* name;
  // The file name's ending, for a choice that looks like a file of the format.
  const char* extension;
  std::vector<std::uint8_t> bytes;
};

inline void PrintTo(const SmallPictureFile& c, std::ostream* os) {
  *os << c.name;
}

// An 8-bit RGB PNG of 16 x 12 pixels, pixel (x, y) (16x, 20y, 255 - 8(x + y)); the checked-in
// baseline JPEG photo; and a GIF of 16 x 12 palette indices over four colours.
inline std::vector<SmallPictureFile> SmallPictureFiles() {
  PngImage png{16, 12, 2, 8, false, {}, {}, {}, {}};
  GifImage gif{16, 12, {RGB(0, 0, 0), RGB(255, 0, 0), RGB(0, 160, 0), RGB(0, 0, 255)}, {{}}, -1};
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 16; ++x) {
      png.samples.insert(png.samples.end(),
                         {static_cast<std::uint16_t>(16 * x), static_cast<std::uint16_t>(20 * y),
                          static_cast<std::uint16_t>(255 - 8 * (x + y))});
      gif.frames[0].push_back(static_cast<std::uint8_t>((x / 4 + y / 3) % 4));
    }
  }
  return {
      {"Png", ".png", PngBytes(png)},
      {"Jpeg", ".jpg", PictureDataFile("baseline.jpg")},
      {"Gif", ".gif", GifBytes(gif)},
  };
}
