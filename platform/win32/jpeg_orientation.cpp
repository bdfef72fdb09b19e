// Reading a JPEG's EXIF orientation from its segments, every offset checked against the bytes.
#include "platform/win32/jpeg_orientation.h"

#include <cstddef>
#include <cstring>

namespace {

constexpr std::uint8_t MARKER = 0xFF;
constexpr std::uint8_t SOI = 0xD8;
constexpr std::uint8_t SOS = 0xDA;
constexpr std::uint8_t EOI = 0xD9;
constexpr std::uint8_t APP1 = 0xE1;
constexpr std::uint16_t ORIENTATION_TAG = 274;
constexpr std::uint16_t TIFF_SHORT = 3;

// The TIFF block of an EXIF segment: its words in the byte order the block declares.
class CTiffBlock {
 public:
  explicit CTiffBlock(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

  // The orientation held in the block's first directory, or 1.
  int Orientation() const {
    if (m_bytes.size() < 8) return 1;
    if (m_bytes[0] == 'I' && m_bytes[1] == 'I') {
      m_bigEndian = false;
    } else if (m_bytes[0] == 'M' && m_bytes[1] == 'M') {
      m_bigEndian = true;
    } else {
      return 1;
    }
    if (Word(2) != 42) return 1;
    const std::size_t directory = Long(4);
    if (directory > m_bytes.size() - 2) return 1;
    const std::size_t count = Word(directory);
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t entry = directory + 2 + i * 12;
      if (entry + 12 > m_bytes.size()) return 1;
      if (Word(entry) != ORIENTATION_TAG) continue;
      if (Word(entry + 2) != TIFF_SHORT || Long(entry + 4) != 1) return 1;
      const int value = Word(entry + 8);
      return value >= 1 && value <= 8 ? value : 1;
    }
    return 1;
  }

 private:
  std::uint32_t Byte(std::size_t at) const { return m_bytes[at]; }
  std::uint16_t Word(std::size_t at) const {
    return static_cast<std::uint16_t>(m_bigEndian ? Byte(at) << 8 | Byte(at + 1)
                                                  : Byte(at + 1) << 8 | Byte(at));
  }
  std::uint32_t Long(std::size_t at) const {
    const std::uint32_t first = Word(at);
    const std::uint32_t second = Word(at + 2);
    return m_bigEndian ? first << 16 | second : second << 16 | first;
  }

  std::span<const std::uint8_t> m_bytes;
  mutable bool m_bigEndian = false;
};

}  // namespace

int JpegExifOrientation(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 4 || bytes[0] != MARKER || bytes[1] != SOI) return 1;
  std::size_t at = 2;
  while (at + 4 <= bytes.size()) {
    if (bytes[at] != MARKER) return 1;
    const std::uint8_t marker = bytes[at + 1];
    // A marker may be preceded by any number of fill bytes.
    if (marker == MARKER) {
      ++at;
      continue;
    }
    if (marker == SOS || marker == EOI) return 1;
    const std::size_t length = std::size_t{bytes[at + 2]} << 8 | bytes[at + 3];
    if (length < 2 || at + 2 + length > bytes.size()) return 1;
    const std::span<const std::uint8_t> payload = bytes.subspan(at + 4, length - 2);
    static constexpr char EXIF[6] = {'E', 'x', 'i', 'f', '\0', '\0'};
    if (marker == APP1 && payload.size() > sizeof EXIF &&
        std::memcmp(payload.data(), EXIF, sizeof EXIF) == 0) {
      return CTiffBlock(payload.subspan(sizeof EXIF)).Orientation();
    }
    at += 2 + length;
  }
  return 1;
}

COrientedScan OrientedScan(int orientation) {
  switch (orientation) {
    case 2:  // mirrored left to right
      return {false, false, true};
    case 3:  // turned half round
      return {false, true, true};
    case 4:  // mirrored top to bottom
      return {false, true, false};
    case 5:  // mirrored along the diagonal from the top left
      return {true, false, false};
    case 6:  // to be turned a quarter clockwise
      return {true, false, true};
    case 7:  // mirrored along the other diagonal
      return {true, true, true};
    case 8:  // to be turned a quarter anticlockwise
      return {true, true, false};
    default:
      return {};
  }
}
