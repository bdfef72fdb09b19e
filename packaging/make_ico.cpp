// Packs PNG files into one Windows icon file, each PNG whole as one of its images, as Windows
// reads icons since Vista:
//   make_ico OUTPUT.ico INPUT.png...   one image per input, in the order given.
// The size of each image is read from its PNG header; the inputs must be square 8-bit RGBA
// images of at most 256 pixels, which is what the icon tool draws.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// The signature, then the IHDR chunk's length and type, then its width, height, bit depth and
// colour type.
constexpr std::size_t IHDR_END = 8 + 8 + 13;
constexpr int PNG_RGBA = 6;
constexpr std::size_t DIRECTORY_SIZE = 6;
constexpr std::size_t ENTRY_SIZE = 16;

std::uint32_t BigEndian32(const Bytes& bytes, std::size_t at) {
  return std::uint32_t(bytes[at]) << 24 | std::uint32_t(bytes[at + 1]) << 16 |
         std::uint32_t(bytes[at + 2]) << 8 | std::uint32_t(bytes[at + 3]);
}

void Put16(Bytes& out, unsigned value) {
  out.push_back(std::uint8_t(value));
  out.push_back(std::uint8_t(value >> 8));
}

void Put32(Bytes& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

bool ReadFileBytes(const std::string& path, Bytes& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool WriteFileBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  out.close();
  return bool(out);
}

// The side of a square RGBA PNG of 1 to 256 pixels, or 0 when the file is anything else.
unsigned IconSide(const Bytes& png) {
  if (png.size() < IHDR_END) return 0;
  for (std::size_t i = 0; i < sizeof PNG_SIGNATURE; ++i) {
    if (png[i] != PNG_SIGNATURE[i]) return 0;
  }
  if (std::string(png.begin() + 12, png.begin() + 16) != "IHDR") return 0;
  const std::uint32_t width = BigEndian32(png, 16);
  const std::uint32_t height = BigEndian32(png, 20);
  if (width != height || width == 0 || width > 256) return 0;
  if (png[24] != 8 || png[25] != PNG_RGBA) return 0;
  return width;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s OUTPUT.ico INPUT.png...\n", argv[0]);
    return 2;
  }
  const std::size_t count = std::size_t(argc) - 2;
  std::vector<Bytes> images(count);
  std::vector<unsigned> sides(count);
  for (std::size_t i = 0; i < count; ++i) {
    const char* path = argv[i + 2];
    if (!ReadFileBytes(path, images[i])) {
      std::fprintf(stderr, "%s: cannot read %s\n", argv[0], path);
      return 1;
    }
    sides[i] = IconSide(images[i]);
    if (sides[i] == 0) {
      std::fprintf(stderr, "%s: %s is no square 8-bit RGBA PNG of at most 256 pixels\n", argv[0],
                   path);
      return 1;
    }
  }

  // The directory, one entry per image, then the images in the same order.
  Bytes ico;
  Put16(ico, 0);  // reserved
  Put16(ico, 1);  // an icon, not a cursor
  Put16(ico, unsigned(count));
  std::uint32_t offset = std::uint32_t(DIRECTORY_SIZE + ENTRY_SIZE * count);
  for (std::size_t i = 0; i < count; ++i) {
    // A side of 256 does not fit the byte and is written as 0.
    ico.push_back(std::uint8_t(sides[i] & 0xFF));
    ico.push_back(std::uint8_t(sides[i] & 0xFF));
    ico.push_back(0);  // no palette
    ico.push_back(0);  // reserved
    Put16(ico, 1);     // colour planes
    Put16(ico, 32);    // bits per pixel
    Put32(ico, std::uint32_t(images[i].size()));
    Put32(ico, offset);
    offset += std::uint32_t(images[i].size());
  }
  for (const Bytes& image : images) ico.insert(ico.end(), image.begin(), image.end());

  if (!WriteFileBytes(argv[1], ico)) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
    return 1;
  }
  return 0;
}
