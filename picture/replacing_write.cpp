// The replacing write: a temporary name beside the target, the write, the move over the target,
// and the removal of the temporary file when either fails.
#include "picture/replacing_write.h"

#include <cstdio>
#include <random>

#include "picture/utf8_path.h"

namespace {

// A name in the target's folder that no other save picks: the target's own name with a random
// suffix, and a leading dot that keeps it out of most listings while it exists.
std::string TemporaryNameFor(const std::string& path) {
  const std::filesystem::path target = PathOfUtf8(path);
  std::random_device random;
  const std::uint64_t suffix = (std::uint64_t{random()} << 32) ^ random();
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(suffix));
  std::string name = ".";
  name.append(Utf8OfPath(target.filename())).append(".").append(hex).append(".part");
  return Utf8OfPath(target.parent_path() / PathOfUtf8(name));
}

}  // namespace

std::optional<std::string> WriteFileReplacing(const std::string& path,
                                              std::span<const std::uint8_t> bytes,
                                              IFileSystem& files) {
  const std::string temporary = TemporaryNameFor(path);
  std::optional<std::string> failure = files.WriteNewFile(temporary, bytes);
  if (!failure) failure = files.PutInPlace(temporary, path);
  if (failure) files.RemoveFile(temporary);
  return failure;
}
