// Which file Save image writes, and as which type, decided from the path the save dialog
// returned and the type chosen in it. A name's extension is the text from the last dot of its
// last name on: one of a type Mottle writes (in any case) wins over the chosen type, a name with
// none gets the chosen type's, and any other is refused with a message that names the types.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <variant>

#include "platform/file_type.h"

struct CSaveName {
  std::string path;
  // The row of the table of types the file is written as.
  std::size_t type = 0;
  // The extension was appended here because the path came without one: the dialog's question
  // about replacing a file was then about another name.
  bool extended = false;
};

// The target, or the message that refuses the name; types is never empty and chosen one of its
// rows.
std::variant<CSaveName, std::string> SaveNameFor(const std::string& path, std::size_t chosen,
                                                 std::span<const CFileType> types);

// The message that refuses to replace a file found under a name extended here, which the user
// was never asked about.
std::string ExtendedNameTakenMessage(const CSaveName& target);
