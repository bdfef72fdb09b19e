// The words for the limits, made from the numbers themselves.
#include "picture/picture_limits.h"

#include <cmath>

namespace {

// A number as a reader takes it in at a glance: 4096 as it is, 16777216 as 16,777,216.
std::string Readable(std::int64_t n) {
  const std::string digits = std::to_string(n);
  // Negative numbers leave here too, so the grouping below meets digits only, never a sign.
  if (n < 10000) return digits;
  std::string out;
  for (std::size_t k = 0; k < digits.size(); ++k) {
    // A comma goes in where the digits left, this one included, are a multiple of three: 16777216
    // has eight, so at k = 2 and k = 5. Without k > 0, 100000 would start with one.
    if (k > 0 && (digits.size() - k) % 3 == 0) out.push_back(',');
    out.push_back(digits[k]);
  }
  return out;
}

// Megapixels to one decimal, rounded up so that a picture over a limit never reads as the
// limit itself: 64,004,096 pixels as 64.1, 100,000,000 as 100.
std::string Megapixels(std::int64_t pixels) {
  // Whole tenths, rounded up in integers: 64,004,096 gives 641, split below into 64 and 1.
  const std::int64_t tenths = (pixels + 99'999) / 100'000;
  std::string text = Readable(tenths / 10);
  if (tenths % 10 != 0) {
    text.push_back('.');
    text.push_back(static_cast<char>('0' + tenths % 10));
  }
  return text;
}

constexpr std::int64_t MEGAPIXEL = 1'000'000;

}  // namespace

std::string PictureFileTooLargeReason() {
  return "it is larger than " + std::to_string(MAX_PICTURE_FILE_BYTES / MEBIBYTE) +
         " MiB, the largest file that is read as a picture";
}

std::string PictureTooLargeReason(std::int64_t width, std::int64_t height, std::int64_t maxPixels,
                                  bool sixteenBit) {
  const std::string size =
      "the picture is " + Readable(width) + " x " + Readable(height) + " pixels";
  const std::string depth = sixteenBit ? " at 16 bits a channel" : "";
  // HeaderLimitRefusal passes half its limit for 16-bit pictures, so the sentence must not claim
  // that bound for every picture.
  const std::string such = sixteenBit ? "such picture " : "";
  // 64,000,000 is named in megapixels, 16,777,216 in pixels further down. A limit of 0 also has
  // remainder 0, and the first test keeps it out.
  if (maxPixels >= MEGAPIXEL && maxPixels % MEGAPIXEL == 0) {
    return size + ", " + Megapixels(width * height) + " megapixels" + depth + ", and the largest " +
           such + "that can be read is " + Readable(maxPixels / MEGAPIXEL) +
           (maxPixels == MEGAPIXEL ? " megapixel" : " megapixels");
  }
  std::string reason = size + depth + ", and the largest " + such + "that can be read is " +
                       Readable(maxPixels) + " pixels";
  // The floating-point root is only a candidate; the exact integer product decides. 16,777,216
  // gives 4096 and adds "(4096 x 4096)".
  auto side = static_cast<std::int64_t>(std::llround(std::sqrt(static_cast<double>(maxPixels))));
  if (side > 0 && side * side == maxPixels) {
    reason += " (" + Readable(side) + " x " + Readable(side) + ")";
  }
  return reason;
}

std::string FramesTooLargeReason(std::int64_t frames, std::int64_t pixels, std::int64_t maxPixels) {
  const std::string have = "the picture's " + Readable(frames) + " frames have ";
  // Units are chosen as in PictureTooLargeReason; 64,000,001 pixels read as 64.1 against a limit
  // of 64.
  if (maxPixels >= MEGAPIXEL && maxPixels % MEGAPIXEL == 0) {
    return have + Megapixels(pixels) + " megapixels together, and the most that can be read in " +
           "all frames of a picture is " + Readable(maxPixels / MEGAPIXEL) +
           (maxPixels == MEGAPIXEL ? " megapixel" : " megapixels");
  }
  return have + Readable(pixels) + " pixels together, and the most that can be read in all " +
         "frames of a picture is " + Readable(maxPixels) + " pixels";
}
