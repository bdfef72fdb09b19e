// CFileType: a row of the table of file types a save dialog lists, by its name, which ends in
// the type's pattern as "BMP picture (*.bmp)" does, and its extension with the dot. The dialog
// answers with a CFileChoice: the path taken and the row chosen in its list of types.
// COpenFileType: a row of the table of types an open dialog lists, by its name, which ends in
// its patterns as "Pictures (*.bmp *.png)" does, and the extensions it shows, with the dot; a
// row without extensions shows every file, as "All files (*)" does.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

struct CFileType {
  std::string_view name;
  std::string_view extension;
};

struct COpenFileType {
  std::string_view name;
  std::span<const std::string_view> extensions;
};

struct CFileChoice {
  std::string path;
  // The index of the chosen type in the table the dialog was given; 0 for a file to read.
  std::size_t type = 0;
};
