// Writing, renaming and removing files through the standard library, with the system's reason
// for each failure.
#include "picture/standard_file_writes.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "picture/utf8_path.h"

namespace {

// The system's words for the error the last failed call left, or a plain reason without one.
std::string ErrnoReason(int error) {
  return error != 0 ? std::strerror(error) : "the system failed to write it";
}

}  // namespace

std::optional<std::string> CStandardFileWrites::WriteNewFile(const std::string& path,
                                                             std::span<const std::uint8_t> bytes) {
  errno = 0;
  std::ofstream out(PathOfUtf8(path), std::ios::binary | std::ios::trunc);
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

std::optional<std::string> CStandardFileWrites::PutInPlace(const std::string& from,
                                                           const std::string& to) {
  std::error_code ec;
  std::filesystem::rename(PathOfUtf8(from), PathOfUtf8(to), ec);
  if (ec) return ec.message();
  return std::nullopt;
}

std::optional<std::string> CStandardFileWrites::RemoveFile(const std::string& path) {
  std::error_code ec;
  std::filesystem::remove(PathOfUtf8(path), ec);
  // A path through a file, as through a missing folder, leads to no file: nothing to remove.
  if (!ec || ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory) {
    return std::nullopt;
  }
  return ec.message();
}
