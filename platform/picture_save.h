// Writing a picture file, the same on every layer: the picture as an uncompressed 24-bit Windows
// bitmap (BMP), one pixel per cell, and the file's bytes written under a temporary name in the
// target's folder and moved over the target only once all of them are out, so a save that fails
// (a folder that cannot be written, a full disk) leaves any old file as it was.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/platform.h"

// The whole file: a 14-byte file header, a 40-byte information header and the rows from the
// bottom up, three bytes a pixel (blue, green, red), each row padded to a multiple of 4 bytes.
std::vector<std::uint8_t> EncodeBmp24(const CLoadedImage& image);

// The system's calls a replacing write makes, each answering with the system's reason when it
// fails; tests put failures of their own in.
struct CFileWriteSeam {
  // Writes all of bytes to a file of that name, made afresh, and closes it.
  std::function<std::optional<std::string>(const std::string& path,
                                           std::span<const std::uint8_t> bytes)>
      writeNew;
  // Puts from in the place of to, replacing whatever to was, in one step.
  std::function<std::optional<std::string>(const std::string& from, const std::string& to)> replace;
  std::function<void(const std::string& path)> remove;
};

// The seam on the real file system (UTF-8 paths).
CFileWriteSeam SystemFileWrites();

// Writes bytes to path (UTF-8) through a new file beside it that then replaces path; nothing when
// it worked, otherwise the reason, and then path is as it was and the temporary file is gone.
std::optional<std::string> WriteFileReplacing(const std::string& path,
                                              std::span<const std::uint8_t> bytes,
                                              const CFileWriteSeam& seam = SystemFileWrites());
