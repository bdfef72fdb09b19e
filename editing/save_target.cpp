// The extension rule of Save image and the words of its two refusals.
#include "editing/save_target.h"

#include <algorithm>
#include <cassert>
#include <string_view>

#include "picture/file_name_text.h"

namespace {

// Where a path's last name begins: after its last separator, which on Windows may also be a
// backslash.
#ifdef _WIN32
constexpr std::string_view SEPARATORS = "/\\";
#else
constexpr std::string_view SEPARATORS = "/";
#endif

std::string_view LastName(std::string_view path) {
  const std::size_t separator = path.find_last_of(SEPARATORS);
  return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

// The last name's extension with its dot, empty when the name has no dot.
std::string_view ExtensionOf(std::string_view path) {
  const std::string_view name = LastName(path);
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string_view() : name.substr(dot);
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  return std::ranges::equal(a, b, [&](char x, char y) { return lower(x) == lower(y); });
}

// "A", "A or B", "A, B or C": the types by the names the dialog lists them by.
std::string TypeList(std::span<const CFileType> types) {
  std::string list;
  for (std::size_t k = 0; k < types.size(); ++k) {
    if (k > 0) list += k + 1 == types.size() ? " or " : ", ";
    list += types[k].name;
  }
  return list;
}

}  // namespace

std::variant<CSaveName, std::string> SaveNameFor(const std::string& path, std::size_t chosen,
                                                 std::span<const CFileType> types) {
  assert(chosen < types.size());
  const std::string_view extension = ExtensionOf(path);
  if (extension.empty()) {
    return CSaveName{path + std::string(types[chosen].extension), chosen, true};
  }
  const auto typed = std::ranges::find_if(
      types, [&](const CFileType& type) { return SameIgnoringCase(type.extension, extension); });
  if (typed != types.end()) {
    return CSaveName{path, static_cast<std::size_t>(typed - types.begin()), false};
  }
  return "Mottle saves only as " + TypeList(types) + "; \"" + FileNameText(LastName(path)) +
         "\" has another extension.";
}

std::string ExtendedNameTakenMessage(const CSaveName& target) {
  const std::string name = FileNameText(LastName(target.path));
  return "\"" + name + "\" already exists. Mottle did not replace it, as the name was chosen " +
         "without its extension; save again and choose \"" + name + "\" to replace it.";
}
