// The replacing write: the target found and examined, a temporary file created beside it,
// protected like it, written and flushed, then put in its place; or, where the folder refuses
// the temporary file, the target written where it is.
#include "picture/replacing_write.h"

#include <memory>
#include <utility>
#include <variant>

#include "picture/utf8_path.h"

namespace {

// A name taken by another file is tried again under a new random one; so many taken in a row
// mean something other than chance is at work, and the system's reason is given.
constexpr int TEMPORARY_NAME_TRIES = 16;

CReplacingWriteFailure Failed(ReplacingWriteFault fault, std::string reason = {}) {
  CReplacingWriteFailure failure;
  failure.fault = fault;
  failure.reason = std::move(reason);
  return failure;
}

// The folder a file is in, "." for a bare name.
std::string FolderOf(const std::string& path) {
  const std::filesystem::path folder = PathOfUtf8(path).parent_path();
  return folder.empty() ? std::string(".") : Utf8OfPath(folder);
}

// The folder named as the reason, with the system's words for its refusal of a new file.
CReplacingWriteFailure FolderRefusal(const std::string& target, const CWriteFailure& refusal) {
  CReplacingWriteFailure failure =
      Failed(ReplacingWriteFault::FolderNotWritable, refusal.systemText);
  failure.folder = FolderOf(target);
  return failure;
}

struct CTemporaryFile {
  std::string path;
  std::unique_ptr<IWritableFile> file;
};

std::variant<CTemporaryFile, CWriteFailure> CreateTemporaryIn(const std::string& folder,
                                                              IFileSystem& files) {
  CWriteFailure failure;
  for (int attempt = 0; attempt < TEMPORARY_NAME_TRIES; ++attempt) {
    const std::string path = Utf8OfPath(PathOfUtf8(folder) / PathOfUtf8(files.TemporaryName()));
    auto created = files.CreateExclusive(path);
    if (auto* file = std::get_if<std::unique_ptr<IWritableFile>>(&created)) {
      return CTemporaryFile{path, std::move(*file)};
    }
    failure = std::get<CWriteFailure>(created);
    if (failure.kind != CWriteFailure::Kind::Exists) break;
  }
  return failure;
}

// The whole file written over from its start and flushed. A failure part way leaves it damaged,
// which is why this is done only where replacing it is refused.
std::optional<CReplacingWriteFailure> WriteInPlace(const std::string& target,
                                                   std::span<const std::uint8_t> bytes,
                                                   IFileSystem& files,
                                                   const CWriteFailure& folderRefusal) {
  auto opened = files.OpenForOverwriting(target);
  if (const auto* refusal = std::get_if<CWriteFailure>(&opened)) {
    if (refusal->kind == CWriteFailure::Kind::Refused) return FolderRefusal(target, folderRefusal);
    return Failed(ReplacingWriteFault::System, refusal->systemText);
  }
  IWritableFile& file = *std::get<std::unique_ptr<IWritableFile>>(opened);
  std::optional<CWriteFailure> step = file.Write(bytes);
  if (!step) step = file.SetLength(static_cast<std::int64_t>(bytes.size()));
  if (!step) step = file.FlushAndClose();
  if (step) return Failed(ReplacingWriteFault::System, step->systemText);
  return std::nullopt;
}

}  // namespace

std::optional<CReplacingWriteFailure> WriteFileReplacing(const std::string& path,
                                                         std::span<const std::uint8_t> bytes,
                                                         IFileSystem& files) {
  const auto resolved = files.FinalTarget(path);
  if (const auto* failure = std::get_if<CWriteFailure>(&resolved)) {
    return Failed(ReplacingWriteFault::System, failure->systemText);
  }
  const std::string& target = std::get<std::string>(resolved);
  const auto examined = files.ExamineTarget(target);
  if (const auto* failure = std::get_if<CWriteFailure>(&examined)) {
    return Failed(ReplacingWriteFault::System, failure->systemText);
  }
  const CSaveTarget& old = std::get<CSaveTarget>(examined);
  switch (old.kind) {
    case CSaveTarget::Kind::Folder:
      return Failed(ReplacingWriteFault::IsFolder);
    case CSaveTarget::Kind::Other:
      return Failed(ReplacingWriteFault::NotRegular);
    case CSaveTarget::Kind::Regular:
      if (old.writeProtected) return Failed(ReplacingWriteFault::WriteProtected);
      break;
    case CSaveTarget::Kind::Absent:
      break;
  }

  auto created = CreateTemporaryIn(FolderOf(target), files);
  if (const auto* refusal = std::get_if<CWriteFailure>(&created)) {
    if (refusal->kind != CWriteFailure::Kind::Refused) {
      return Failed(ReplacingWriteFault::System, refusal->systemText);
    }
    if (old.kind == CSaveTarget::Kind::Regular) return WriteInPlace(target, bytes, files, *refusal);
    return FolderRefusal(target, *refusal);
  }
  CTemporaryFile temporary = std::get<CTemporaryFile>(std::move(created));
  // The protection comes first, so that the new bytes are never readable by more users than
  // the old ones were.
  std::optional<CWriteFailure> step;
  if (old.kind == CSaveTarget::Kind::Regular) step = temporary.file->TakeProtectionOf(old);
  if (!step) step = temporary.file->Write(bytes);
  if (!step) step = temporary.file->FlushAndClose();
  temporary.file.reset();
  std::optional<std::string> reason = step ? std::optional<std::string>(step->systemText)
                                           : files.PutInPlace(temporary.path, target);
  if (!reason) return std::nullopt;
  CReplacingWriteFailure failure = Failed(ReplacingWriteFault::System, *reason);
  // A temporary file left behind holds a part of the picture under a hidden name in the user's
  // folder: the user is told its name, so that it can be removed by hand.
  if (const auto stray = files.RemoveFile(temporary.path)) {
    failure.strayFile = temporary.path;
    failure.strayReason = *stray;
  }
  return failure;
}
