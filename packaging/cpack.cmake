# `make package`: a Debian package on Linux, a zip on Windows. The version comes from the
# project() call at the top of the build; the package's dependencies are read from the
# programs' shared libraries by dpkg-shlibdeps.
set(CPACK_PACKAGE_NAME ${MOTTLE_PACKAGE_NAME})
set(CPACK_PACKAGE_VENDOR "The Mottle developers")
set(CPACK_PACKAGE_CONTACT ${MOTTLE_MAINTAINER})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "workbench for parity cellular automata in colour")
set(CPACK_STRIP_FILES ON)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/packages)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME Mottle-${PROJECT_VERSION}-windows)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${MOTTLE_MAINTAINER})
  set(CPACK_DEBIAN_PACKAGE_SECTION science)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # Qt finds the X11 platform plugin at run time, so no library link names its package; on
  # Debian the package of Qt's widgets only recommends it.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)
  # The same holds for the Wayland platform plugin, which a Wayland session uses in place of X.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)
  # The summary above is the description's first line; this is the rest.
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
      "Mottle shows a field of 372 by 297 colour cells on a torus. One generation
replaces every cell by the exclusive-or of its own colour and the colours of
its four orthogonal neighbours, so each of the 24 colour bits runs a two-state
parity automaton of its own. Cells are painted with the mouse, filled, or
loaded from a BMP picture; the automaton steps once or runs, and the view
zooms from 1 to 40 pixels per cell.
.
Seven console programs come with it, each a fixed two-state automaton on a
small torus or a ring that advances one generation per character read.")
endif()

include(CPack)
