# mottle_embed_files(<output> <function> <file>...): writes the C++ source <output>, which
# defines `std::vector<std::uint8_t> <function>(const std::string& name)`: the bytes of the
# file of that name (without its folder) as they were when the build was configured. Tests
# that run on another system (under Wine) then carry their data with them instead of looking
# for a path. A change to a file configures the build again.
function(mottle_embed_files output function)
  set(arrays "")
  set(lookups "")
  set(index 0)
  foreach(file ${ARGN})
    get_filename_component(name ${file} NAME)
    file(READ ${file} hex HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," hex "${hex}")
    string(APPEND arrays "const std::uint8_t FILE_${index}[] = {${hex}};\n")
    string(APPEND lookups
           "  if (name == \"${name}\") return {std::begin(FILE_${index}), std::end(FILE_${index})};\n")
    math(EXPR index "${index} + 1")
  endforeach()
  set(source "// Written by the build from the files it embeds: edit those files instead.\n")
  string(APPEND source "#include <cstdint>\n#include <iterator>\n#include <stdexcept>\n"
         "#include <string>\n#include <vector>\n\nnamespace {\n" "${arrays}"
         "}  // namespace\n\nstd::vector<std::uint8_t> ${function}(const std::string& name) {\n"
         "${lookups}" "  throw std::invalid_argument(\"no embedded file \" + name);\n}\n")
  file(CONFIGURE OUTPUT ${output} CONTENT "${source}" @ONLY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ARGN})
endfunction()
