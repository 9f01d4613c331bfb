# Installing and the Debian package.
#
# `make install` lays down the program, its man page and its documents under
# PREFIX (default /usr/local), below DESTDIR when that is set. `make package`
# puts the very same files under /usr in build/tilescribe_<version>_amd64.deb;
# the version is the one of project() in CMakeLists.txt.
include(GNUInstallDirs)

# Whoever builds the package signs it: `make package MAINTAINER="Name <mail>"`.
set(TILESCRIBE_MAINTAINER "The Tilescribe developers <tilescribe@example.org>" CACHE STRING
  "The Debian package's maintainer, as \"Name <mail>\"")

# Debian's folder name, in lower case like the command (GNUInstallDirs would
# take the project's name).
set(DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/tilescribe)

# The files Debian wants beside the program, made in the build folder: the man
# page and the changelog (changelog.gz, as the package is made here and not
# from someone else's release) compressed (-n: no name or time stamp, so the same
# text gives the same bytes), and the licence as a machine-readable copyright
# file.
set(PACKAGE_FILES ${CMAKE_BINARY_DIR}/package-files)
configure_file(${CMAKE_SOURCE_DIR}/cmake/changelog.in ${PACKAGE_FILES}/changelog @ONLY)
file(READ ${CMAKE_SOURCE_DIR}/LICENSE licence)
string(REGEX REPLACE "\n+$" "" licence "${licence}")
# In the copyright format a licence's text is indented by one blank, and an
# empty line is written as a lone full stop.
string(REGEX REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REGEX REPLACE "\n" "\n " licence "${licence}")
configure_file(${CMAKE_SOURCE_DIR}/cmake/copyright.in ${PACKAGE_FILES}/copyright @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/LICENSE)

set(COMPRESSED_FILES)
foreach(source ${CMAKE_SOURCE_DIR}/docs/tilescribe.1 ${CMAKE_SOURCE_DIR}/docs/tilescribe-render.1 ${PACKAGE_FILES}/changelog)
  get_filename_component(name ${source} NAME)
  set(copy ${PACKAGE_FILES}/compressed/${name})
  add_custom_command(OUTPUT ${copy}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy}
    COMMAND gzip -9nf ${copy}
    DEPENDS ${source}
    COMMENT "Compressing ${name}")
  list(APPEND COMPRESSED_FILES ${copy}.gz)
endforeach()
add_custom_target(package_files ALL DEPENDS ${COMPRESSED_FILES})

install(TARGETS tilescribe tilescribe-render RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PACKAGE_FILES}/compressed/tilescribe.1.gz ${PACKAGE_FILES}/compressed/tilescribe-render.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The README and the documents and pictures it links to, in the folders they
# have here, so that every link of the installed copies leads to a file.
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${PACKAGE_FILES}/copyright
  ${PACKAGE_FILES}/compressed/changelog.gz DESTINATION ${DOC_DIR})
# The developers' plans and the artwork's before-and-after pictures stay in
# the source tree.
file(GLOB USER_DOCUMENTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/*.md ${CMAKE_SOURCE_DIR}/docs/*.png)
set(DEVELOPER_DOCUMENTS architecture.md desktop-module.md)
foreach(name ${DEVELOPER_DOCUMENTS})
  list(REMOVE_ITEM USER_DOCUMENTS ${CMAKE_SOURCE_DIR}/docs/${name})
endforeach()
install(FILES ${USER_DOCUMENTS} DESTINATION ${DOC_DIR}/docs)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tilescribe)
set(CPACK_PACKAGE_CONTACT "${TILESCRIBE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "draws tile maps as BMP, PNG, WebP and JPEG pictures and thumbnails")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Tilescribe turns a rectangle of a tile-based map file into an uncompressed
24-bit BMP picture: one 40 x 40 terrain tile per cell, with trees and other
objects drawn over the terrain when asked. It is meant for scripts and other
programs, which start it with seven arguments and look for the output file.
tilescribe-render draws the same pictures for scripts and galleries: options
as other commands take them, PNG, WebP or BMP, thumbnails, many maps in one
run, a map's facts as JSON, standard output, and an exit status for each
kind of failure.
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
# The C library's files (component "library", cmake/library.cmake) are not
# this package's.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};Unspecified;/")
include(CPack)
