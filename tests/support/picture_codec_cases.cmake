# The picture-codec case table and its writers, with the checked-in picture files carried in
# the program (the Win32 tests run under Wine, where a path of the source tree may not reach).
include(${CMAKE_SOURCE_DIR}/cmake/mottle_embed_files.cmake)
set(MOTTLE_PICTURE_DATA_DIR ${CMAKE_SOURCE_DIR}/tests/data/pictures)
file(GLOB MOTTLE_PICTURE_DATA_FILES CONFIGURE_DEPENDS ${MOTTLE_PICTURE_DATA_DIR}/*.jpg
     ${MOTTLE_PICTURE_DATA_DIR}/*.ppm ${MOTTLE_PICTURE_DATA_DIR}/*.pgm)
mottle_embed_files(${CMAKE_BINARY_DIR}/generated/picture_data.cpp PictureDataFile
                   ${MOTTLE_PICTURE_DATA_FILES})
set(MOTTLE_PICTURE_CASE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/png_writer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gif_writer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picture_codec_cases.cpp
  ${CMAKE_BINARY_DIR}/generated/picture_data.cpp)
