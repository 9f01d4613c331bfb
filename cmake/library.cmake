# libtilescribe: the core's drawing for programs in C and any language that
# calls C (include/tilescribe/tilescribe.h, library/). It carries its artwork
# and the reduced artwork for thumbnails, and exports the tilescribe_*
# functions alone.
# The interface's own number, raised only when a change breaks its callers;
# the file name carries the project's version beside it.
set(TILESCRIBE_ABI_VERSION 0)
add_library(tilescribe_library SHARED library/callback_sink.cpp library/cell_check.cpp library/core_calls.cpp
  library/error.cpp library/file_output.cpp library/map_api.cpp library/render_api.cpp library/render_request.cpp
  library/rgb_buffer_encoder.cpp library/version.cpp)
set_target_properties(tilescribe_library PROPERTIES OUTPUT_NAME tilescribe EXPORT_NAME tilescribe
  VERSION ${PROJECT_VERSION} SOVERSION ${TILESCRIBE_ABI_VERSION}
  C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
target_compile_definitions(tilescribe_library PRIVATE TILESCRIBE_BUILDING_LIBRARY TILESCRIBE_VERSION="${PROJECT_VERSION}")
target_include_directories(tilescribe_library PUBLIC
  $<BUILD_INTERFACE:${CMAKE_SOURCE_DIR}/include> $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
target_include_directories(tilescribe_library PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/include)
add_library(Tilescribe::tilescribe ALIAS tilescribe_library)

if(WIN32)
  # tilescribe.dll with its import library libtilescribe.dll.a; only system
  # DLLs imported, the C++ runtime linked in as the programs link it.
  target_link_libraries(tilescribe_library PRIVATE tilescribe_core tilescribe_artwork_objects
    tilescribe_reduced_artwork_objects windowscodecs ole32 oleaut32 uuid tilescribe_build_options)
  set_target_properties(tilescribe_library PROPERTIES PREFIX "" IMPORT_PREFIX lib RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  return()
endif()

# The static libraries it is made of are compiled position-independent. The
# artwork's objects are linked as they are, not from an archive, so that the
# version script can export their accessors to the distribution build's
# programs (the private node of library/tilescribe.map, bound to this version).
target_link_libraries(tilescribe_library PRIVATE tilescribe_picture_formats tilescribe_core tilescribe_artwork_objects
  tilescribe_reduced_artwork_objects tilescribe_build_options)
configure_file(${CMAKE_SOURCE_DIR}/library/tilescribe.map ${CMAKE_BINARY_DIR}/library-files/tilescribe.map @ONLY)
set_property(TARGET tilescribe_library APPEND PROPERTY LINK_DEPENDS ${CMAKE_BINARY_DIR}/library-files/tilescribe.map)
target_link_options(tilescribe_library PRIVATE -Wl,--version-script=${CMAKE_BINARY_DIR}/library-files/tilescribe.map
  -Wl,--exclude-libs,ALL)
if(NOT TILESCRIBE_SANITIZE AND NOT TILESCRIBE_FUZZ)
  target_link_options(tilescribe_library PRIVATE -Wl,--no-undefined)
endif()
set_target_properties(tilescribe_library PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

# Installed beside the programs, in two components the program's own package
# leaves out and which are packages of their own (debian/control):
# "library", the shared library alone, and "library-dev", its header, its
# link name, pkg-config's file and a CMake package giving Tilescribe::tilescribe.
include(CMakePackageConfigHelpers)
# TILESCRIBE_LIBDIR: Debian's multiarch folder (cmake/install_dirs.cmake).
# The pkg-config file finds the prefix from where it lies, so that one file
# serves make install under any prefix and the package under /usr.
file(RELATIVE_PATH TILESCRIBE_PC_TO_PREFIX /prefix/${TILESCRIBE_LIBDIR}/pkgconfig /prefix)
install(TARGETS tilescribe_library EXPORT TilescribeTargets COMPONENT library
  LIBRARY DESTINATION ${TILESCRIBE_LIBDIR} NAMELINK_COMPONENT library-dev)
install(FILES ${CMAKE_SOURCE_DIR}/include/tilescribe/tilescribe.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/tilescribe
  COMPONENT library-dev)
configure_file(${CMAKE_SOURCE_DIR}/cmake/tilescribe.pc.in ${CMAKE_BINARY_DIR}/library-files/tilescribe.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/library-files/tilescribe.pc DESTINATION ${TILESCRIBE_LIBDIR}/pkgconfig COMPONENT library-dev)
set(TILESCRIBE_CMAKE_DIR ${TILESCRIBE_LIBDIR}/cmake/Tilescribe)
install(EXPORT TilescribeTargets NAMESPACE Tilescribe:: FILE TilescribeTargets.cmake DESTINATION ${TILESCRIBE_CMAKE_DIR}
  COMPONENT library-dev)
configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/TilescribeConfig.cmake.in
  ${CMAKE_BINARY_DIR}/library-files/TilescribeConfig.cmake INSTALL_DESTINATION ${TILESCRIBE_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/library-files/TilescribeConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/library-files/TilescribeConfig.cmake
  ${CMAKE_BINARY_DIR}/library-files/TilescribeConfigVersion.cmake DESTINATION ${TILESCRIBE_CMAKE_DIR} COMPONENT library-dev)
