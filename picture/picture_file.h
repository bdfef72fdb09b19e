// Reading a picture file, the same on every system, in two steps: its bytes are read into
// memory, the size checked first and then at most that many bytes read with ordinary reads,
// never through a mapping, so a file that changes while it is read cannot bring the program
// down; then the bytes are decoded. The system is reached only through IFileSystem.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "picture/file_system.h"
#include "picture/picture.h"

// The refusal for a failure before decoding, in the words a message gives after the file's
// name. The system's text, where it has one, is the reason for CannotOpen and follows ours for
// a ReadError; without it a plain reason stands in.
CImageLoadResult PictureFileFailure(const CFileFailure& failure);

// The bytes of a file read as a picture, or the reason they could not be read.
struct CPictureFileBytes {
  bool ok = false;
  std::vector<std::uint8_t> bytes;
  std::string error;
};

// Reads the regular file at path (UTF-8) whole into memory. A folder, a device, a pipe and a
// file over MAX_PICTURE_FILE_BYTES are refused without a read, and a failed read refuses the
// file as a read error. Never more bytes are read than the size the system gave before the
// first read: a file that grows meanwhile is read to the size it had, and one that shrinks is
// read short, which a decoder refuses.
CPictureFileBytes ReadPictureFileBytes(const std::string& path, IFileSystem& files);
