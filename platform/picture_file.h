// Reading a picture file into memory and decoding it, the same on every layer: the size is
// checked first, then at most that many bytes are read with ordinary reads, never through a
// mapping, so a file that changes while it is read cannot bring the program down. Each layer
// supplies only the system's calls: it opens the file, finds its size and reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/platform.h"

// The largest file read as a picture: 65 MiB. A picture of 4096 x 4096 pixels at 32 bits per
// pixel is 64 MiB of rows; its headers, a palette and a colour profile fit in the rest with
// room to spare.
constexpr std::int64_t MAX_PICTURE_FILE_BYTES = std::int64_t{65} * 1024 * 1024;

// Why a file could not be read before its bytes reached the decoder. The words for each are
// in PictureFileFailure, the one place that gives them.
enum class PictureFileFault {
  NoSuchFile,
  IsFolder,
  NotRegular,    // a device, a pipe or anything else that is neither a file nor a folder
  AccessDenied,  // the user may not read it
  LinkLoop,      // its path has too many levels of symbolic links
  NameTooLong,   // its path, or a name in it, is longer than the system allows
  ReadError,     // it opened, but a read failed
  CannotOpen,    // any other reason the system gives; its own words go with it
  TooLarge,      // over MAX_PICTURE_FILE_BYTES
};

// The refusal for a fault. systemText, where the system explains the fault in words of its own,
// is given for CannotOpen, where it is the reason, and may be for ReadError, where it follows
// ours; without it a plain reason stands in.
CImageLoadResult PictureFileFailure(PictureFileFault fault, const std::string& systemText = {});

// The fault for an errno value that opening, examining or reading a file set; CannotOpen for
// one that has no words of our own, which then go with the system's text.
PictureFileFault PictureFileFaultOfErrno(int error);

// The refusal for an errno value: PictureFileFailure of its fault, with the system's text.
CImageLoadResult PictureFileErrnoFailure(int error);

// Reads up to `count` bytes into `into` from where the last read ended; gives how many were
// read, 0 at the end of the file, and nothing when the system failed to read.
using PictureFileRead =
    std::function<std::optional<std::size_t>(std::uint8_t* into, std::size_t count)>;

// Reads an open file of `size` bytes, its size as the system gave it before any read, and
// decodes its picture of at most maxPixels pixels. A file over MAX_PICTURE_FILE_BYTES is
// refused without a read, and a failed read refuses it as a read error. Never more than `size`
// bytes are read: a file that grows meanwhile is read to the size it had, and one that shrinks is
// read short, which the decoder refuses.
CImageLoadResult ReadPictureFile(std::int64_t size, const PictureFileRead& read,
                                 std::int64_t maxPixels);
