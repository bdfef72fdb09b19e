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

// Why a call that writes failed: what the replacing write decides by, and the system's words.
struct CWriteFailure {
  enum class Kind {
    Exists,   // the name is taken, so an exclusive creation made nothing
    Refused,  // this user may not write there, or the volume is read-only
    Other,
  };
  Kind kind = Kind::Other;
  std::string systemText;
};

// The failure for an errno value that a call writing a file set.
CWriteFailure ErrnoWriteFailure(int error);

// What a save's target is before anything is written: its kind and, for a regular file, what
// the new file takes over from it where the system has such things.
struct CSaveTarget {
  enum class Kind { Absent, Regular, Folder, Other };
  Kind kind = Kind::Absent;       // Other: a device, a pipe or anything else that is no plain file
  bool writeProtected = false;    // the owner's own permission to write is off (mode bits only)
  std::uint32_t permissions = 0;  // the permission bits
  std::int64_t owner = -1;
  std::int64_t group = -1;
};

// A file open for writing, closed when it is destroyed.
class IWritableFile {
 public:
  virtual ~IWritableFile() = default;
  // Gives the file the permission bits of `like` and, as far as the system lets this user, its
  // owner and group.
  virtual std::optional<CWriteFailure> TakeProtectionOf(const CSaveTarget& like) = 0;
  // Writes all of bytes from where the last write ended.
  virtual std::optional<CWriteFailure> Write(std::span<const std::uint8_t> bytes) = 0;
  // Makes the file exactly length bytes long, cutting off whatever lies beyond.
  virtual std::optional<CWriteFailure> SetLength(std::int64_t length) = 0;
  // Flushes everything written to the disk and closes the file.
  virtual std::optional<CWriteFailure> FlushAndClose() = 0;
};

class IFileSystem {
 public:
  virtual ~IFileSystem() = default;

  // Opens the file at path (UTF-8) for reading, without waiting for a pipe's writer or a device.
  virtual std::variant<std::unique_ptr<IReadableFile>, CFileFailure> OpenForReading(
      const std::string& path) = 0;

  // The path a write to path reaches: path itself, or what its chain of symbolic links ends in,
  // which need not exist.
  virtual std::variant<std::string, CWriteFailure> FinalTarget(const std::string& path) = 0;
  // What is at path now, found without opening it.
  virtual std::variant<CSaveTarget, CWriteFailure> ExamineTarget(const std::string& path) = 0;
  // Creates a file at path for writing, failing with Exists rather than open one that is there.
  virtual std::variant<std::unique_ptr<IWritableFile>, CWriteFailure> CreateExclusive(
      const std::string& path) = 0;
  // Opens the existing file at path for writing over it from its start, its bytes kept until
  // they are written over.
  virtual std::variant<std::unique_ptr<IWritableFile>, CWriteFailure> OpenForOverwriting(
      const std::string& path) = 0;
  // Puts the closed file `from` in the place of the file `to`, if any, in one step that a power
  // loss cannot split, and makes it last; nothing when it worked, otherwise the system's reason.
  virtual std::optional<std::string> PutInPlace(const std::string& from, const std::string& to) = 0;
  // Removes the file at path, which is no failure when there is none; nothing when it worked,
  // otherwise the system's reason.
  virtual std::optional<std::string> RemoveFile(const std::string& path) = 0;
  // A name for a temporary file, unlikely to be taken in any folder and short enough to fit
  // wherever the target's own name does: a hidden name with random letters.
  virtual std::string TemporaryName();
};

// The file system the program runs on: POSIX calls on Linux (picture/posix_file_system.cpp),
// the Win32 API on Windows (platform/win32/win32_file_system.cpp), whichever of the two the
// build links as mottle_system_files.
IFileSystem& SystemFileSystem();
