include(${CMAKE_CURRENT_LIST_DIR}/../support/picture_codec_cases.cmake)

# The window tests written once against the window driver (window_driver.h); each layer's
# window-test program compiles them with its own driver.
set(MOTTLE_WINDOW_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/window_driver.cpp
  ${CMAKE_CURRENT_LIST_DIR}/main_window_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dialogs_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/goto_window_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pointer_routing_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bitmap_loading_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/drop_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picture_file_window_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picture_codec_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/save_image_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_tables_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/clipboard_window_test.cpp
  ${MOTTLE_PICTURE_CASE_SOURCES})
