// Writes the program icon as PNG files for the desktop, one per size given on the command
// line, drawn from the same parity pattern as the icon in the program's window:
//   make_icons OUTPUT_DIR SIZE...   writes OUTPUT_DIR/SIZE.png for each SIZE.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "packaging/png_writer.h"
#include "shell/icon_pattern.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIR SIZE...\n", argv[0]);
    return 2;
  }
  const IconField field = GrowIconField();
  for (int i = 2; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    if (size < ICON_CELLS) {
      std::fprintf(stderr, "%s: size %s is below %d\n", argv[0], argv[i], ICON_CELLS);
      return 2;
    }
    std::vector<std::uint32_t> pixels(std::size_t(size) * size);
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x)
        pixels[std::size_t(y) * size + x] = IconPixelAt(field, size, x, y);
    }
    const std::string path = std::string(argv[1]) + "/" + argv[i] + ".png";
    if (!WriteFileBytes(path, EncodePng(size, size, pixels.data()))) {
      std::fprintf(stderr, "%s: cannot write %s\n", argv[0], path.c_str());
      return 1;
    }
  }
  return 0;
}
