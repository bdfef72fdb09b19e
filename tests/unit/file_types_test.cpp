// The file dialogs' tables of types: each name ends in the patterns its row shows. Qt's dialog
// reads the patterns from the name and the Win32 layer makes them from the extensions, so a
// name that drifted from its row would list other files on each layer.
#include <gtest/gtest.h>

#include <string>

#include "shell/main_window_tables.h"

namespace {

// The patterns a name ends in, in parentheses after a space, as the row's extensions make them.
std::string PatternsOf(const COpenFileType& type) {
  std::string patterns = " (";
  for (const std::string_view extension : type.extensions) {
    if (patterns.size() > 2) patterns.push_back(' ');
    patterns.push_back('*');
    patterns.append(extension);
  }
  if (type.extensions.empty()) patterns.push_back('*');
  patterns.push_back(')');
  return patterns;
}

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

TEST(FileTypes, EachNameEndsInThePatternsItsRowShows) {
  for (const COpenFileType& type : OPEN_FILE_TYPES)
    EXPECT_TRUE(EndsWith(type.name, PatternsOf(type))) << type.name;
  for (const CFileType& type : SAVE_FILE_TYPES) {
    const std::string_view extensions[] = {type.extension};
    EXPECT_TRUE(EndsWith(type.name, PatternsOf(COpenFileType{type.name, extensions}))) << type.name;
  }
}

TEST(FileTypes, LoadImageListsThePicturesFirstAndEveryFileLast) {
  ASSERT_EQ(std::size(OPEN_FILE_TYPES), 2u);
  EXPECT_EQ(OPEN_FILE_TYPES[0].name, "Pictures (*.bmp *.png *.jpg *.jpeg *.gif)");
  EXPECT_EQ(OPEN_FILE_TYPES[1].name, "All files (*)");
  EXPECT_TRUE(OPEN_FILE_TYPES[1].extensions.empty()) << "All files must show every file";
}

}  // namespace
