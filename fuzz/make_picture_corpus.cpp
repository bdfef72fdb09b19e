// Writes the seed inputs of picture_decode_fuzz into a directory: every file of the picture
// codec case table (PNG of every colour type and depth, GIF, JPEG), its damaged files and the
// PNG that claims to be huge, each once for the whole live area and once fitted into a small
// one.
// Usage: make_picture_corpus <directory>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/picture_codec_cases.h"

namespace {

void Write(const std::string& folder, const std::string& name, bool fitted,
           const std::vector<std::uint8_t>& file) {
  // 372 x 297 as clipped, 40 x 30 as fitted: the size prefix the fuzz target reads.
  std::vector<std::uint8_t> input = fitted ? std::vector<std::uint8_t>{39, 0, 29, 0x80}
                                           : std::vector<std::uint8_t>{115, 1, 40, 1};
  input.insert(input.end(), file.begin(), file.end());
  std::string base;
  for (char ch : name) base += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '-';
  std::ofstream(folder + "/" + base + (fitted ? "-fitted" : ""), std::ios::binary)
      .write(reinterpret_cast<const char*>(input.data()),
             static_cast<std::streamsize>(input.size()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <directory>\n", argv[0]);
    return 2;
  }
  for (bool fitted : {false, true}) {
    for (const PictureCodecCase& c : PictureCodecCases()) Write(argv[1], c.name, fitted, c.file);
    for (const DamagedPictureCase& c : DamagedPictureCases())
      Write(argv[1], c.name, fitted, c.file);
    Write(argv[1], "PNG of 100000 x 100000", fitted, HugePngFile());
  }
  return 0;
}
