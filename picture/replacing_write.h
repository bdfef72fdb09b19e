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

// Writes bytes to path (UTF-8) through a new file beside it that then replaces path; nothing
// when it worked, otherwise the reason, and then path is as it was and the temporary file is
// gone.
std::optional<std::string> WriteFileReplacing(const std::string& path,
                                              std::span<const std::uint8_t> bytes,
                                              IFileSystem& files);
