// Writes the program icon as PNG files for the desktop, one per size given on the command
// line, drawn by the same function as the icon in the program's window:
//   make_icons OUTPUT_DIR SIZE...   writes OUTPUT_DIR/SIZE.png for each SIZE.
// The files are 8-bit RGBA, which the Windows icon packer expects, compressed by libpng.
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "shell/icon_pattern.h"

namespace {

// Writes the icon at size x size pixels to path; false, with libpng's message, on failure.
bool WriteIcon(const std::string& path, int size) {
  // libpng's simplified interface takes the bytes in the order the format names, whatever the
  // machine's byte order.
  std::vector<png_byte> rgba(std::size_t(size) * size * 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const std::uint32_t p = IconPixelAt(size, x, y);
      png_byte* out = &rgba[(std::size_t(y) * size + x) * 4];
      out[0] = png_byte(p >> 16);
      out[1] = png_byte(p >> 8);
      out[2] = png_byte(p);
      out[3] = png_byte(p >> 24);
    }
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(size);
  image.height = png_uint_32(size);
  image.format = PNG_FORMAT_RGBA;
  if (!png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr)) {
    std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), image.message);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIR SIZE...\n", argv[0]);
    return 2;
  }
  for (int i = 2; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    if (size < ICON_SMALLEST) {
      std::fprintf(stderr, "%s: size %s is below %d\n", argv[0], argv[i], ICON_SMALLEST);
      return 2;
    }
    if (!WriteIcon(std::string(argv[1]) + "/" + argv[i] + ".png", size)) return 1;
  }
  return 0;
}
