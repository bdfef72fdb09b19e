// The BMP writer and the replacing write. The file system is reached through std::filesystem
// and std::ofstream alone, so every layer writes alike; both take wide paths on Windows, where
// the rename replaces an existing target as MoveFileExW with MOVEFILE_REPLACE_EXISTING does.
#include "platform/picture_save.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

namespace {

constexpr std::size_t FILE_HEADER_BYTES = 14;
constexpr std::size_t INFO_HEADER_BYTES = 40;
// 96 dots per inch, as pixels per metre.
constexpr std::uint32_t PIXELS_PER_METRE = 3780;

void Put16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  out[at] = static_cast<std::uint8_t>(v);
  out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  Put16(out, at, v & 0xFFFFu);
  Put16(out, at + 2, v >> 16);
}

std::filesystem::path PathOf(const std::string& utf8) {
  return std::filesystem::path(
      std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

std::string Utf8Of(const std::filesystem::path& p) {
  const std::u8string s = p.u8string();
  return std::string(reinterpret_cast<const char*>(s.data()), s.size());
}

// The system's words for the error the last failed call left, or a plain reason without one.
std::string ErrnoReason(int error) {
  return error != 0 ? std::strerror(error) : "the system failed to write it";
}

std::optional<std::string> WriteNewFile(const std::string& path,
                                        std::span<const std::uint8_t> bytes) {
  errno = 0;
  std::ofstream out(PathOf(path), std::ios::binary | std::ios::trunc);
  if (!out) return ErrnoReason(errno);
  errno = 0;
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  out.flush();
  if (!out) return ErrnoReason(errno);
  // Closing writes nothing more after the flush, but a system may report a late failure here.
  errno = 0;
  out.close();
  if (!out) return ErrnoReason(errno);
  return std::nullopt;
}

std::optional<std::string> ReplaceFile(const std::string& from, const std::string& to) {
  std::error_code ec;
  std::filesystem::rename(PathOf(from), PathOf(to), ec);
  if (ec) return ec.message();
  return std::nullopt;
}

// A name in the target's folder that no other save picks: the target's own name with a random
// suffix, and a leading dot that keeps it out of most listings while it exists.
std::string TemporaryNameFor(const std::string& path) {
  const std::filesystem::path target = PathOf(path);
  std::random_device random;
  const std::uint64_t suffix = (std::uint64_t{random()} << 32) ^ random();
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(suffix));
  std::string name = ".";
  name.append(Utf8Of(target.filename())).append(".").append(hex).append(".part");
  return Utf8Of(target.parent_path() / PathOf(name));
}

}  // namespace

std::vector<std::uint8_t> EncodeBmp24(const CLoadedImage& image) {
  const auto width = static_cast<std::size_t>(image.width);
  const auto height = static_cast<std::size_t>(image.height);
  const std::size_t rowBytes = (width * 3 + 3) / 4 * 4;
  const std::size_t offset = FILE_HEADER_BYTES + INFO_HEADER_BYTES;
  std::vector<std::uint8_t> out(offset + rowBytes * height, 0);
  out[0] = 'B';
  out[1] = 'M';
  Put32(out, 2, static_cast<std::uint32_t>(out.size()));
  Put32(out, 10, static_cast<std::uint32_t>(offset));
  Put32(out, 14, static_cast<std::uint32_t>(INFO_HEADER_BYTES));
  Put32(out, 18, static_cast<std::uint32_t>(image.width));
  // A positive height: the rows are stored from the bottom up.
  Put32(out, 22, static_cast<std::uint32_t>(image.height));
  Put16(out, 26, 1);
  Put16(out, 28, 24);
  Put32(out, 34, static_cast<std::uint32_t>(rowBytes * height));
  Put32(out, 38, PIXELS_PER_METRE);
  Put32(out, 42, PIXELS_PER_METRE);
  for (std::size_t j = 0; j < height; ++j) {
    std::uint8_t* row = out.data() + offset + (height - 1 - j) * rowBytes;
    for (std::size_t i = 0; i < width; ++i) {
      const COLORREF c = image.pixels[j * width + i];
      row[i * 3] = GetBValue(c);
      row[i * 3 + 1] = GetGValue(c);
      row[i * 3 + 2] = GetRValue(c);
    }
  }
  return out;
}

CFileWriteSeam SystemFileWrites() {
  return {WriteNewFile, ReplaceFile, [](const std::string& path) {
            std::error_code ignored;
            std::filesystem::remove(PathOf(path), ignored);
          }};
}

std::optional<std::string> WriteFileReplacing(const std::string& path,
                                              std::span<const std::uint8_t> bytes,
                                              const CFileWriteSeam& seam) {
  const std::string temporary = TemporaryNameFor(path);
  std::optional<std::string> failure = seam.writeNew(temporary, bytes);
  if (!failure) failure = seam.replace(temporary, path);
  if (failure) seam.remove(temporary);
  return failure;
}
