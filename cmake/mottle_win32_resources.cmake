# The resources every Windows program carries: a version resource from the project's version,
# and for Mottle.exe also the program icon and the application manifest (see
# platform/win32/CMakeLists.txt, which builds the icon).

# The copyright line and the licence, as LICENSE states them.
set(MOTTLE_LEGAL_COPYRIGHT
    "Copyright 2026 the Mottle developers. MIT licence.")
set(MOTTLE_RC_COMPANY "The Mottle developers")

# The version as the four numbers a version resource and a manifest want: 1.0 is 1.0.0.0.
set(MOTTLE_RC_VERSION_PARTS ${PROJECT_VERSION_MAJOR})
foreach(part IN ITEMS MINOR PATCH TWEAK)
  if("${PROJECT_VERSION_${part}}" STREQUAL "")
    list(APPEND MOTTLE_RC_VERSION_PARTS 0)
  else()
    list(APPEND MOTTLE_RC_VERSION_PARTS ${PROJECT_VERSION_${part}})
  endif()
endforeach()
list(JOIN MOTTLE_RC_VERSION_PARTS "," MOTTLE_RC_VERSION_NUMBERS)
list(JOIN MOTTLE_RC_VERSION_PARTS "." MOTTLE_RC_VERSION_DOTTED)

# Links a resource script into the program TARGET: its version information, described as
# DESCRIPTION, and any further resource statements given as EXTRA (lines of the script), whose
# files are named in DEPENDS so that the script is compiled again when they change.
function(mottle_add_windows_resources target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "DESCRIPTION;EXTRA;WHAT" "DEPENDS")
  set(RC_FILE_NAME ${target}.exe)
  set(RC_INTERNAL_NAME ${target})
  set(RC_DESCRIPTION ${arg_DESCRIPTION})
  set(RC_EXTRA "${arg_EXTRA}")
  set(RC_WHAT "${arg_WHAT}")
  set(RC_COMPANY ${MOTTLE_RC_COMPANY})
  set(RC_VERSION_NUMBERS ${MOTTLE_RC_VERSION_NUMBERS})
  set(script ${CMAKE_BINARY_DIR}/resources/${target}.rc)
  configure_file(${CMAKE_SOURCE_DIR}/platform/win32/resources/program.rc.in ${script} @ONLY)
  target_sources(${target} PRIVATE ${script})
  if(arg_DEPENDS)
    set_source_files_properties(${script} TARGET_DIRECTORY ${target}
                                PROPERTIES OBJECT_DEPENDS "${arg_DEPENDS}")
  endif()
endfunction()

# Gives a windowed program of the tests or benchmarks Mottle.exe's icon and manifest, so that its
# window meets the system as the program's does.
function(mottle_window_resources target)
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  file(CONFIGURE OUTPUT ${rc}
       CONTENT "1 ICON \"${MOTTLE_WINDOWS_ICON}\"\n1 24 \"${MOTTLE_WINDOWS_MANIFEST}\"\n")
  target_sources(${target} PRIVATE ${rc})
  set_source_files_properties(${rc} PROPERTIES
    OBJECT_DEPENDS "${MOTTLE_WINDOWS_ICON};${MOTTLE_WINDOWS_MANIFEST}")
  add_dependencies(${target} mottle_windows_icon)
endfunction()
