// CFileType: a row of the table of file types a save dialog lists, by its name, which ends in
// the type's pattern as "BMP picture (*.bmp)" does, and its extension with the dot. The dialog
// answers with a CFileChoice: the path taken and the row chosen in its list of types.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct CFileType {
  std::string_view name;
  std::string_view extension;
};

struct CFileChoice {
  std::string path;
  // The index of the chosen type in the table the dialog was given; 0 for a file to read.
  std::size_t type = 0;
};
