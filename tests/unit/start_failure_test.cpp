// A main window that cannot make the picture of its field ends the program at its start, with
// status 1 and one line on standard error, rather than open on a picture that never changes.
// A picture frame too small to hold a single pixel makes the back buffer fail.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_window.h"

namespace {

struct NoPictureCase {
  const char* name;
  CSize live;
  const char* line;
};

class NoPicture : public ::testing::TestWithParam<NoPictureCase> {};

TEST_P(NoPicture, EndsTheStartWithOneLine) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const NoPictureCase& c = GetParam();
  EXPECT_EXIT(TestWindow{c.live}, ::testing::ExitedWithCode(1),
              ::testing::Matcher<const std::string&>(c.line));
}

INSTANTIATE_TEST_SUITE_P(
    BackBuffer, NoPicture,
    ::testing::Values(NoPictureCase{"NoColumns", CSize{0, 297},
                                    "Mottle: cannot make the picture of the field, 0x297 pixels\n"},
                      NoPictureCase{
                          "NoRows", CSize{372, 0},
                          "Mottle: cannot make the picture of the field, 372x0 pixels\n"}),
    [](const ::testing::TestParamInfo<NoPictureCase>& info) {
      return std::string(info.param.name);
    });

}  // namespace
