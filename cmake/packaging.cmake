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
# One package a component: the programs (the files of no named component)
# in tilescribe, and beside it the C library (cmake/library.cmake) and the
# Python module (cmake/python_module.cmake) as Debian packages them: the
# shared library alone, its development files, and the module.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL Unspecified library library-dev)
# Each package carries the copyright and the changelog in its own doc folder.
foreach(component library library-dev python)
  set(package_name libtilescribe0)
  if(component STREQUAL "library-dev")
    set(package_name libtilescribe-dev)
  elseif(component STREQUAL "python")
    set(package_name python3-tilescribe)
  endif()
  install(FILES ${PACKAGE_FILES}/copyright ${PACKAGE_FILES}/compressed/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package_name} COMPONENT ${component} EXCLUDE_FROM_ALL)
endforeach()
set(CPACK_DEBIAN_UNSPECIFIED_PACKAGE_NAME tilescribe)
set(TILESCRIBE_LIBRARY_DEPENDS "libtilescribe0 (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_LIBRARY_PACKAGE_NAME libtilescribe0)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_SECTION libs)
# The shlibs file, by which dpkg-shlibdeps finds this package for whatever
# links the library, and the trigger that runs ldconfig once for every
# package installed at once (rather than maintainer scripts calling it).
file(WRITE ${PACKAGE_FILES}/library-control/shlibs "libtilescribe ${TILESCRIBE_ABI_VERSION} libtilescribe0 (>= ${PROJECT_VERSION})\n")
file(WRITE ${PACKAGE_FILES}/library-control/triggers "activate-noawait ldconfig\n")
set(CPACK_DEBIAN_LIBRARY_PACKAGE_CONTROL_EXTRA ${PACKAGE_FILES}/library-control/shlibs ${PACKAGE_FILES}/library-control/triggers)
# CPack 3.25 also writes postinst and postrm scripts calling ldconfig for
# any library under /usr/lib, and offers no way to leave them out; they do
# no harm beside the trigger, and the package says so to lintian.
file(WRITE ${PACKAGE_FILES}/library-overrides/libtilescribe0
  "# CPack writes ldconfig calls beside the package's ldconfig trigger.\nlibtilescribe0: maintscript-calls-ldconfig\n")
install(FILES ${PACKAGE_FILES}/library-overrides/libtilescribe0 DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
  COMPONENT library EXCLUDE_FROM_ALL)
set(CPACK_COMPONENT_LIBRARY_DESCRIPTION "Tilescribe's maps drawn as pictures, from C (shared library)
libtilescribe draws a rectangle of a Tilescribe map, or a thumbnail or the
mini-map of it, into the caller's memory, to a write function or to a file
(PNG, lossless WebP or BMP), from C and any language that calls C. It carries
all of its artwork.")
set(CPACK_DEBIAN_LIBRARY-DEV_PACKAGE_NAME libtilescribe-dev)
set(CPACK_DEBIAN_LIBRARY-DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_LIBRARY-DEV_PACKAGE_DEPENDS "${TILESCRIBE_LIBRARY_DEPENDS}")
set(CPACK_COMPONENT_LIBRARY-DEV_DESCRIPTION "Tilescribe's maps drawn as pictures, from C (development files)
The header tilescribe/tilescribe.h, the link to libtilescribe, its
pkg-config file and the CMake package Tilescribe (Tilescribe::tilescribe),
for building programs that draw Tilescribe maps with libtilescribe.")
if(TARGET tilescribe_python)
  list(APPEND CPACK_COMPONENTS_ALL python)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-tilescribe)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS "${TILESCRIBE_LIBRARY_DEPENDS}, python3-numpy, python3 (>= ${Python_VERSION_MAJOR}.${Python_VERSION_MINOR}), python3 (<< ${Python_VERSION_MAJOR}.${Python_VERSION_MINOR}.99)")
  set(CPACK_COMPONENT_PYTHON_DESCRIPTION "Tilescribe's maps drawn as pictures, from Python
The module tilescribe reads, makes and writes Tilescribe maps and draws them
in the calling process with libtilescribe: pictures come back as NumPy arrays
that PIL.Image.fromarray takes as they are, and the cells are NumPy arrays
over the map's own memory. Drawing lets go of the interpreter's lock, so a
pool of threads draws on every core.")
endif()
# dpkg-shlibdeps reads the module's and the development link's libraries
# from the build tree, where libtilescribe has no shlibs file yet.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR})
include(CPack)
