// The load and save failure messages: each names the file as FileNameText shows it, a byte that
// is no part of UTF-8 spelt out, and gives the reason; a save that left its temporary file behind
// names that one too, with the reason it could not be removed.
#include "editing/file_messages.h"

#include <gtest/gtest.h>

namespace {

TEST(FileMessages, NameTheFilesAsTheyAreShownAndGiveTheReasons) {
  const std::string latin1 = "/home/u/f\xE9ld.bmp";
  EXPECT_EQ(LoadFailureMessage(latin1, "it is a folder"),
            "The file \"/home/u/f\\xE9ld.bmp\" could not be read as a bitmap:\nit is a folder");
  EXPECT_EQ(SaveFailureMessage(latin1, {"No space left on device", "", ""}),
            "The file \"/home/u/f\\xE9ld.bmp\" could not be saved:\nNo space left on device");
  EXPECT_EQ(SaveFailureMessage("/home/u/field-7.bmp",
                               {"No space left on device", "/home/u/.f\xE9ld.bmp.0123.part",
                                "Read-only file system"}),
            "The file \"/home/u/field-7.bmp\" could not be saved:\nNo space left on device\n"
            "Its temporary file \"/home/u/.f\\xE9ld.bmp.0123.part\" could not be removed:\n"
            "Read-only file system");
}

}  // namespace
