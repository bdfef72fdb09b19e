// The words for the limits, made from the numbers themselves.
#include "picture/picture_limits.h"

#include <cmath>

namespace {

// A number as a reader takes it in at a glance: 4096 as it is, 16777216 as 16,777,216.
std::string Readable(std::int64_t n) {
  const std::string digits = std::to_string(n);
  if (n < 10000) return digits;
  std::string out;
  for (std::size_t k = 0; k < digits.size(); ++k) {
    if (k > 0 && (digits.size() - k) % 3 == 0) out.push_back(',');
    out.push_back(digits[k]);
  }
  return out;
}

}  // namespace

std::string PictureFileTooLargeReason() {
  return "it is larger than " + std::to_string(MAX_PICTURE_FILE_BYTES / MEBIBYTE) +
         " MiB, too large to be a picture of at most " + Readable(MAX_IMPORT_SIDE) + " x " +
         Readable(MAX_IMPORT_SIDE) + " pixels";
}

std::string PictureTooLargeReason(std::int64_t width, std::int64_t height, std::int64_t maxPixels) {
  std::string reason = "the picture is " + Readable(width) + " x " + Readable(height) +
                       " pixels, and the largest that can be read is " + Readable(maxPixels) +
                       " pixels";
  auto side = static_cast<std::int64_t>(std::llround(std::sqrt(static_cast<double>(maxPixels))));
  if (side > 0 && side * side == maxPixels) {
    reason += " (" + Readable(side) + " x " + Readable(side) + ")";
  }
  return reason;
}
