// The load and save failure messages: each names the file as FileNameText shows it, a byte that
// is no part of UTF-8 spelt out, and gives the reason, the system's own or ours for a target that
// is refused before anything is written; a save that left its temporary file behind names that
// one too, with the reason it could not be removed.
#include "editing/file_messages.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

CReplacingWriteFailure Failure(ReplacingWriteFault fault, std::string reason = {},
                               std::string folder = {}) {
  CReplacingWriteFailure failure;
  failure.fault = fault;
  failure.reason = std::move(reason);
  failure.folder = std::move(folder);
  return failure;
}

TEST(FileMessages, NameTheFilesAsTheyAreShownAndGiveTheReasons) {
  const std::string latin1 = "/home/u/f\xE9ld.bmp";
  EXPECT_EQ(LoadFailureMessage(latin1, "it is a folder"),
            "The file \"/home/u/f\\xE9ld.bmp\" could not be read as a picture:\nit is a folder");
  CReplacingWriteFailure full = Failure(ReplacingWriteFault::System, "No space left on device");
  EXPECT_EQ(SaveFailureMessage(latin1, full),
            "The file \"/home/u/f\\xE9ld.bmp\" could not be saved:\nNo space left on device");
  full.strayFile = "/home/u/.f\xE9ld.bmp.0123.part";
  full.strayReason = "Read-only file system";
  EXPECT_EQ(SaveFailureMessage("/home/u/field-7.bmp", full),
            "The file \"/home/u/field-7.bmp\" could not be saved:\nNo space left on device\n"
            "Its temporary file \"/home/u/.f\\xE9ld.bmp.0123.part\" could not be removed:\n"
            "Read-only file system");
}

// A target refused before anything is written has words of ours; a folder that refuses both
// ways of writing is named, with the system's reason.
TEST(FileMessages, ASaveRefusedForWhatItsTargetIsSaysWhy) {
  const struct {
    CReplacingWriteFailure failure;
    const char* reason;
  } cases[] = {
      {Failure(ReplacingWriteFault::NotRegular), "it is not a regular file"},
      {Failure(ReplacingWriteFault::IsFolder), "it is a folder"},
      {Failure(ReplacingWriteFault::WriteProtected), "the file is write-protected"},
      {Failure(ReplacingWriteFault::FolderNotWritable, "Permission denied", "/srv/f\xE9lds"),
       "its folder \"/srv/f\\xE9lds\" cannot be written:\nPermission denied"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SaveFailureMessage("/srv/f\xE9lds/a.bmp", c.failure),
              std::string("The file \"/srv/f\\xE9lds/a.bmp\" could not be saved:\n") + c.reason);
  }
}

}  // namespace
