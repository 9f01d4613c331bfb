# Where things are installed. Debian's multiarch folder (lib/x86_64-linux-gnu)
# whatever the prefix: the loader and pkg-config search it under /usr/local
# as under /usr, and the development package's pkg-config file then serves
# cross builds too.
include(GNUInstallDirs)
set(TILESCRIBE_LIBDIR ${CMAKE_INSTALL_LIBDIR})
if(CMAKE_LIBRARY_ARCHITECTURE AND NOT TILESCRIBE_LIBDIR MATCHES "/${CMAKE_LIBRARY_ARCHITECTURE}$")
  string(APPEND TILESCRIBE_LIBDIR /${CMAKE_LIBRARY_ARCHITECTURE})
endif()
