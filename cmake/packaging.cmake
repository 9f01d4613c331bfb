# Installing and the Debian package.
#
# `make install` lays down the program, its man page and its documents under
# PREFIX (default /usr/local), below DESTDIR when that is set. `make package`
# puts the very same files under /usr in build/tilescribe_<version>_amd64.deb;
# the version is the one of project() in CMakeLists.txt.
include(GNUInstallDirs)

install(TARGETS tilescribe tilescribe-render RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/docs/tilescribe.1 ${CMAKE_SOURCE_DIR}/docs/tilescribe-render.1
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# Debian's folder name, in lower case like the command (GNUInstallDirs would
# take the project's name).
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/docs/map-format.md
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/tilescribe)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tilescribe)
set(CPACK_PACKAGE_CONTACT "Tilescribe maintainers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "draws a rectangle of a tile map as a 24-bit BMP picture")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Tilescribe turns a rectangle of a tile-based map file into an uncompressed
24-bit BMP picture: one 40 x 40 terrain tile per cell, with trees and other
objects drawn over the terrain when asked. It is meant for scripts and other
programs, which start it with seven arguments and look for the output file.
tilescribe-render draws the same pictures for scripts and galleries: options
as other commands take them, PNG, WebP or BMP, thumbnails, standard output,
and an exit status for each kind of failure.
All of its artwork is carried inside the program.")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The library packages the program needs, read from the binary by
# dpkg-shlibdeps rather than listed by hand.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The libraries of the desktop module the program carries are recommended;
# cpack reads them from the built module (cmake/desktop_recommends.cmake).
set(CPACK_TILESCRIBE_DESKTOP_MODULE "${CMAKE_BINARY_DIR}/tilescribe_desktop.so")
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_SOURCE_DIR}/cmake/desktop_recommends.cmake")
# The package's binary is stripped of its symbol table, as Debian's are.
set(CPACK_STRIP_FILES ON)
include(CPack)
