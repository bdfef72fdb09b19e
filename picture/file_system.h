// The operating system's side of reading and replacing a picture file: a handful of calls, each
// with a contract of one sentence, that each system implements in its own terms (POSIX in
// picture/posix_file_system.cpp, the Win32 API in platform/win32/win32_file_system.cpp), and
// that tests implement to fail on request. Everything above the calls is written once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <variant>

// Why a file could not be read before its bytes reached a decoder. The words for each are in
// PictureFileFailure (picture/picture_file.h), the one place that gives them.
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

// A call of the system that failed: the fault in our terms, and the system's own words for it,
// empty where it has none.
struct CFileFailure {
  PictureFileFault fault = PictureFileFault::CannotOpen;
  std::string systemText;
};

// The fault for an errno value that opening, examining or reading a file set; CannotOpen for
// one that has no words of our own, which then go with the system's text.
PictureFileFault PictureFileFaultOfErrno(int error);

// The failure for an errno value: its fault with the C library's words for it.
CFileFailure ErrnoFileFailure(int error);

// What an open file is, as the system tells it.
struct CFileStatus {
  enum class Kind { Regular, Folder, Other };
  Kind kind = Kind::Other;  // Other: a device, a pipe or anything else with no size to go by
  std::int64_t size = 0;    // in bytes, for a regular file
};

// A file open for reading, closed when it is destroyed.
class IReadableFile {
 public:
  virtual ~IReadableFile() = default;
  // The file's kind and, for a regular file, its size as the system gives them now.
  virtual std::variant<CFileStatus, CFileFailure> Status() = 0;
  // Reads up to count bytes into `into` from where the last read ended: how many were read, at
  // least one unless the file has ended, 0 at its end.
  virtual std::variant<std::size_t, CFileFailure> Read(std::uint8_t* into, std::size_t count) = 0;
};

class IFileSystem {
 public:
  virtual ~IFileSystem() = default;

  // Opens the file at path (UTF-8) for reading, without waiting for a pipe's writer or a device.
  virtual std::variant<std::unique_ptr<IReadableFile>, CFileFailure> OpenForReading(
      const std::string& path) = 0;

  // Makes a file of that name afresh, writes all of bytes to it and closes it; nothing when it
  // worked, otherwise the system's reason.
  virtual std::optional<std::string> WriteNewFile(const std::string& path,
                                                  std::span<const std::uint8_t> bytes) = 0;
  // Puts `from` in the place of `to`, replacing whatever `to` was, in one step; nothing when it
  // worked, otherwise the system's reason.
  virtual std::optional<std::string> PutInPlace(const std::string& from, const std::string& to) = 0;
  // Removes the file at path, which is no failure when there is none; nothing when it worked,
  // otherwise the system's reason.
  virtual std::optional<std::string> RemoveFile(const std::string& path) = 0;
};

// The file system the program runs on: POSIX calls on Linux (picture/posix_file_system.cpp),
// the Win32 API on Windows (platform/win32/win32_file_system.cpp), whichever of the two the
// build links as mottle_system_files.
IFileSystem& SystemFileSystem();
