// Writing a file so that a failure loses nothing: the bytes are written under a temporary name
// in the target's folder and moved over the target only once all of them are out, so a write
// that fails (a folder that cannot be written, a full disk) leaves any old file as it was. The
// system is reached only through IFileSystem.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "picture/file_system.h"

// Why a replacing write failed, and what it could not clean up after itself.
struct CReplacingWriteFailure {
  std::string reason;
  // The temporary file (UTF-8), when it could not be removed after the failure and is left in
  // the target's folder, and the system's reason it could not be removed; both empty otherwise.
  std::string strayFile;
  std::string strayReason;
};

// Writes bytes to path (UTF-8) through a new file beside it that then replaces path; nothing
// when it worked. Otherwise path is as it was and the failure says why, and the temporary file
// is gone unless the failure names it.
std::optional<CReplacingWriteFailure> WriteFileReplacing(const std::string& path,
                                                         std::span<const std::uint8_t> bytes,
                                                         IFileSystem& files);
