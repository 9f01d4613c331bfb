# Run by cpack before it builds the package. The program carries its desktop
# part as a module inside itself, which dpkg-shlibdeps cannot see in the
# installed binary; the libraries that module loads (FLTK, X11) are read from
# the built module here and recommended: without them the program still runs,
# with its messages on standard error instead of dialogs.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
set(work "${CPACK_TOPLEVEL_DIRECTORY}/desktop-shlibdeps")
file(MAKE_DIRECTORY "${work}/debian")
file(WRITE "${work}/debian/control" "Source: tilescribe\n\nPackage: tilescribe\nArchitecture: any\n")
execute_process(COMMAND dpkg-shlibdeps -O "${CPACK_TILESCRIBE_DESKTOP_MODULE}"
  WORKING_DIRECTORY "${work}"
  OUTPUT_VARIABLE shlibs ERROR_VARIABLE warnings RESULT_VARIABLE status)
file(REMOVE_RECURSE "${work}")
if(NOT status EQUAL 0 OR NOT shlibs MATCHES "shlibs:Depends=([^\n]*)")
  message(FATAL_ERROR "dpkg-shlibdeps could not read the desktop module: ${warnings}")
endif()
set(CPACK_DEBIAN_UNSPECIFIED_PACKAGE_RECOMMENDS "${CMAKE_MATCH_1}")
