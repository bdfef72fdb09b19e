// The load and save failure messages.
#include "editing/file_messages.h"

#include "picture/file_name_text.h"

std::string LoadFailureMessage(const std::string& path, const std::string& reason) {
  return "The file \"" + FileNameText(path) + "\" could not be read as a bitmap:\n" + reason;
}

std::string SaveFailureMessage(const std::string& path, const CReplacingWriteFailure& failure) {
  std::string message =
      "The file \"" + FileNameText(path) + "\" could not be saved:\n" + failure.reason;
  if (!failure.strayFile.empty()) {
    message += "\nIts temporary file \"" + FileNameText(failure.strayFile) +
               "\" could not be removed:\n" + failure.strayReason;
  }
  return message;
}
