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

std::optional<CReplacingWriteFailure> WriteFileReplacing(const std::string& path,
                                                         std::span<const std::uint8_t> bytes,
                                                         IFileSystem& files) {
  const std::string temporary = TemporaryNameFor(path);
  std::optional<std::string> reason = files.WriteNewFile(temporary, bytes);
  if (!reason) reason = files.PutInPlace(temporary, path);
  if (!reason) return std::nullopt;
  CReplacingWriteFailure failure{*reason, {}, {}};
  // A temporary file left behind holds a part of the picture under a hidden name in the user's
  // folder: the user is told its name, so that it can be removed by hand.
  if (const auto stray = files.RemoveFile(temporary)) {
    failure.strayFile = temporary;
    failure.strayReason = *stray;
  }
  return failure;
}
