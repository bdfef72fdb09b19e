// The file Save image writes for the path and type its dialog returned: a typed extension of a
// type it writes wins in any case, a name without one gets the chosen type's, any other is
// refused with the types named; the extension is what follows the last dot of the last name.
#include "editing/save_target.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "shell/main_window_tables.h"

namespace {

// Two types, the first not the one the program writes today, so that a rule that takes the
// first row, or the program's own table, for the chosen type shows.
constexpr CFileType TWO_TYPES[] = {
    {"PNG picture (*.png)", ".png"},
    {"BMP picture (*.bmp)", ".bmp"},
};
constexpr char TWO_REFUSED[] = "Mottle saves only as PNG picture (*.png) or BMP picture (*.bmp); ";

struct TargetCase {
  const char* path;
  std::size_t chosen;
  const char* written;  // the path written, or null when refused
  std::size_t type;
  bool extended;
  const char* refusal;  // the refusal after TWO_REFUSED
};

const TargetCase TARGET_CASES[] = {
    {"/d/x", 0, "/d/x.png", 0, true, nullptr},
    {"/d/x", 1, "/d/x.bmp", 1, true, nullptr},
    {"/d/x.BMP", 0, "/d/x.BMP", 1, false, nullptr},
    {"/d/x.png", 1, "/d/x.png", 0, false, nullptr},
    {"/d/x.bmp.Png", 1, "/d/x.bmp.Png", 0, false, nullptr},
    {"/d/.bmp", 0, "/d/.bmp", 1, false, nullptr},
    // A dot in a folder's name is no extension of the file's.
    {"/d.png/x", 1, "/d.png/x.bmp", 1, true, nullptr},
    {"x", 1, "x.bmp", 1, true, nullptr},
#ifdef _WIN32
    {"C:\\d.png\\x", 1, "C:\\d.png\\x.bmp", 1, true, nullptr},
#endif
    {"/d/x.jpg", 1, nullptr, 0, false, "\"x.jpg\" has another extension."},
    {"/d/field.v2", 0, nullptr, 0, false, "\"field.v2\" has another extension."},
    {"/d/x.png.jpg", 0, nullptr, 0, false, "\"x.png.jpg\" has another extension."},
    {"/d/x.", 0, nullptr, 0, false, "\"x.\" has another extension."},
    {"/d/x.bmpx", 1, nullptr, 0, false, "\"x.bmpx\" has another extension."},
    {"/d/f\xE9ld.gif", 1, nullptr, 0, false, "\"f\\xE9ld.gif\" has another extension."},
};

TEST(SaveTarget, TheTypedExtensionWinsANameWithoutOneGetsTheChosenOneAndAnyOtherIsRefused) {
  for (const TargetCase& c : TARGET_CASES) {
    SCOPED_TRACE(c.path);
    const auto decided = SaveNameFor(c.path, c.chosen, TWO_TYPES);
    if (c.written == nullptr) {
      const auto* refusal = std::get_if<std::string>(&decided);
      ASSERT_NE(refusal, nullptr) << "not refused";
      EXPECT_EQ(*refusal, std::string(TWO_REFUSED) + c.refusal);
      continue;
    }
    const auto* target = std::get_if<CSaveName>(&decided);
    ASSERT_NE(target, nullptr) << std::get<std::string>(decided);
    EXPECT_EQ(target->path, c.written);
    EXPECT_EQ(target->type, c.type);
    EXPECT_EQ(target->extended, c.extended);
  }
}

TEST(SaveTarget, TheRefusalNamesEveryTypeOfTheTable) {
  constexpr CFileType THREE_TYPES[] = {{"A (*.a)", ".a"}, {"B (*.b)", ".b"}, {"C (*.c)", ".c"}};
  EXPECT_EQ(std::get<std::string>(SaveNameFor("/d/x.jpg", 0, THREE_TYPES)),
            "Mottle saves only as A (*.a), B (*.b) or C (*.c); \"x.jpg\" has another extension.");
  EXPECT_EQ(
      std::get<std::string>(SaveNameFor("/d/x.jpg", 0, SAVE_FILE_TYPES)),
      "Mottle saves only as PNG picture (*.png) or BMP picture (*.bmp); \"x.jpg\" has another "
      "extension.");
}

TEST(SaveTarget, AnExtendedNameThatIsTakenIsNamedInItsRefusal) {
  EXPECT_EQ(ExtendedNameTakenMessage(CSaveName{"/d/x.bmp", 0, true}),
            "\"x.bmp\" already exists. Mottle did not replace it, as the name was chosen without "
            "its extension; save again and choose \"x.bmp\" to replace it.");
}

}  // namespace
