// The load and save failure messages, and those of the clipboard.
#include "editing/file_messages.h"

#include "picture/file_name_text.h"

std::string LoadFailureMessage(const std::string& path, const std::string& reason) {
  return "The file \"" + FileNameText(path) + "\" could not be read as a picture:\n" + reason;
}

namespace {

// The reason a save failed, in words for the user: the system's own, or ours for a target that
// is refused before anything is written.
std::string SaveFailureReason(const CReplacingWriteFailure& failure) {
  switch (failure.fault) {
    case ReplacingWriteFault::NotRegular:
      return "it is not a regular file";
    case ReplacingWriteFault::IsFolder:
      return "it is a folder";
    case ReplacingWriteFault::WriteProtected:
      return "the file is write-protected";
    case ReplacingWriteFault::FolderNotWritable:
      return "its folder \"" + FileNameText(failure.folder) + "\" cannot be written:\n" +
             failure.reason;
    case ReplacingWriteFault::System:
      break;
  }
  return failure.reason;
}

}  // namespace

std::string SaveFailureMessage(const std::string& path, const CReplacingWriteFailure& failure) {
  std::string message =
      "The file \"" + FileNameText(path) + "\" could not be saved:\n" + SaveFailureReason(failure);
  if (!failure.strayFile.empty()) {
    message += "\nIts temporary file \"" + FileNameText(failure.strayFile) +
               "\" could not be removed:\n" + failure.strayReason;
  }
  return message;
}

std::string NothingToPasteMessage(bool heldText) {
  if (heldText) return "The clipboard holds text, which is neither a picture nor a picture file.";
  return "The clipboard holds nothing to paste: copy a picture or a picture file first.";
}

std::string PasteFailureMessage(const std::string& reason) {
  return "The picture on the clipboard could not be read:\n" + reason;
}

std::string CopyFailureMessage(const std::string& reason) {
  return "The field could not be copied to the clipboard:\n" + reason;
}
