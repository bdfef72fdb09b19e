// Writing a file so that a failure loses nothing and a save weakens nothing: the bytes go to a
// new file, created exclusively in the folder of the file the path finally leads to, flushed to
// the disk and given the old file's protection before it replaces that file in one step. What is
// not a plain file, or is write-protected, is refused untouched; a writable file in a folder that
// cannot be written is written where it is. The system is reached only through IFileSystem.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "picture/file_system.h"

// Why a replacing write refused or failed, in the terms that the message to the user gives.
enum class ReplacingWriteFault {
  System,             // a call of the system failed: its reason says why
  NotRegular,         // the target is a device, a pipe or anything else that is no plain file
  IsFolder,           // the target is a folder
  WriteProtected,     // the target's owner may not write it, by its mode bits
  FolderNotWritable,  // the folder cannot be written, nor the file where it is: reason says why
};

// Why a replacing write failed, and what it could not clean up after itself.
struct CReplacingWriteFailure {
  // The system's reason, for System and FolderNotWritable.
  std::string reason;
  // The temporary file (UTF-8), when it could not be removed after the failure and is left in
  // the target's folder, and the system's reason it could not be removed; both empty otherwise.
  std::string strayFile;
  std::string strayReason;
  ReplacingWriteFault fault = ReplacingWriteFault::System;
  // The folder that cannot be written, for FolderNotWritable.
  std::string folder;
};

// Writes bytes to path (UTF-8), or to the file its symbolic links lead to, which they then still
// lead to; nothing when it worked. Otherwise the file is as it was, unless it was being written
// where it is, and the failure says why; the temporary file is gone unless the failure names it.
std::optional<CReplacingWriteFailure> WriteFileReplacing(const std::string& path,
                                                         std::span<const std::uint8_t> bytes,
                                                         IFileSystem& files);
