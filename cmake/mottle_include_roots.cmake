# Each library of the program sees only the folders it may use: it gets an include root of its
# own in the build tree that holds links to just those source folders or headers, so that an
# include across a layer's boundary fails to build. The tests, benchmarks and tools use the
# source tree itself.
#
# mottle_include_root(<target> [FOLDERS <folder>...] [HEADERS_OF <folder>...] [FILES <file>...])
#   FOLDERS     a source folder with everything below it
#   HEADERS_OF  the headers directly in a source folder, not those of its subfolders
#   FILES       single headers, for a library that shares a folder with another
function(mottle_include_root target)
  cmake_parse_arguments(ARG "" "" "FOLDERS;HEADERS_OF;FILES" ${ARGN})
  set(root ${CMAKE_BINARY_DIR}/include-roots/${target})
  file(REMOVE_RECURSE ${root})
  foreach(folder IN LISTS ARG_FOLDERS)
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endforeach()
  foreach(folder IN LISTS ARG_HEADERS_OF)
    file(MAKE_DIRECTORY ${root}/${folder})
    file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.h)
    foreach(header IN LISTS headers)
      get_filename_component(name ${header} NAME)
      file(CREATE_LINK ${header} ${root}/${folder}/${name} SYMBOLIC)
    endforeach()
  endforeach()
  foreach(file IN LISTS ARG_FILES)
    get_filename_component(parent ${root}/${file} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${file} ${root}/${file} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PUBLIC ${root})
endfunction()
