// The writing calls of IFileSystem on the standard library alone (std::ofstream and
// std::filesystem), which every system has: a system's file system takes them as they are until
// it writes in terms of its own.
#pragma once

#include "picture/file_system.h"

class CStandardFileWrites : public IFileSystem {
 public:
  std::optional<std::string> WriteNewFile(const std::string& path,
                                          std::span<const std::uint8_t> bytes) override;
  // A rename, which replaces an existing target on Windows too, as MoveFileExW with
  // MOVEFILE_REPLACE_EXISTING does.
  std::optional<std::string> PutInPlace(const std::string& from, const std::string& to) override;
  std::optional<std::string> RemoveFile(const std::string& path) override;
};
