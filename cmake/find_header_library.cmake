# A library found by its header and its library file alone: for FLTK, whose
# Debian CMake file also names a program of a package we do not need, and for
# ISA-L and libwebp, which bring no CMake file. A missing one stops the
# configure with the Debian package that brings it.
#   tilescribe_find_header_library(PREFIX header library "name" debian-package)
# sets the cache variables PREFIX_INCLUDE_DIR and PREFIX_LIBRARY.
function(tilescribe_find_header_library prefix header library name package)
  find_path(${prefix}_INCLUDE_DIR ${header})
  find_library(${prefix}_LIBRARY ${library})
  if(NOT ${prefix}_INCLUDE_DIR OR NOT ${prefix}_LIBRARY)
    message(FATAL_ERROR "${name} not found: install ${package}")
  endif()
endfunction()
