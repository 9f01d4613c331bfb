# tilescribe-render: the command-line program beside tilescribe, on the same
# core. On Linux PNG goes through libpng, its image data deflated by ISA-L,
# WebP through libwebp and JPEG through libjpeg-turbo; on Windows PNG and
# JPEG go through the system's Windows Imaging Component
# (image/system_picture_formats.cpp over platform/win32/picture_writer.cpp),
# and there is no WebP.
set(RENDER_COMMAND_SOURCES app/render_main.cpp app/render_options.cpp app/render_run.cpp
  app/thumbnail_size.cpp app/picture_formats.cpp app/cell_layout.cpp app/pad_colour.cpp app/render_batch.cpp
  app/output_pattern.cpp app/map_info.cpp app/render_message.cpp app/tiles_run.cpp app/tiles_metadata.cpp
  app/tiles_viewer.cpp)
# Thumbnails are drawn from the artwork reduced when the program is built
# (render/reduced_artwork.h) by reduceart, a tool; a build for Windows runs
# the Linux build's. Only this program carries it (the distribution build
# takes it from libtilescribe, which carries it for the C interface).
set(REDUCED_ARTWORK ${CMAKE_BINARY_DIR}/assets/reduced.artwork)
add_custom_command(OUTPUT ${REDUCED_ARTWORK}
  COMMAND reduceart ${REDUCED_ARTWORK}
  DEPENDS reduceart
  COMMENT "Reducing the artwork for thumbnails")
add_custom_target(reduced_artwork DEPENDS ${REDUCED_ARTWORK})
add_library(tilescribe_reduced_artwork_objects OBJECT assets/embedded_reduced_artwork.cpp
  assets/embedded_reduced_artwork.S)
target_include_directories(tilescribe_reduced_artwork_objects PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(tilescribe_reduced_artwork_objects PRIVATE tilescribe_build_options)
# The reduced artwork is a generated file the assembler includes.
add_dependencies(tilescribe_reduced_artwork_objects reduced_artwork)
if(NOT WIN32)
  # Linked into the shared library too.
  set_target_properties(tilescribe_reduced_artwork_objects PROPERTIES POSITION_INDEPENDENT_CODE ON)
endif()
if(TILESCRIBE_STANDALONE)
  add_library(tilescribe_reduced_artwork STATIC $<TARGET_OBJECTS:tilescribe_reduced_artwork_objects>)
  target_include_directories(tilescribe_reduced_artwork PUBLIC ${CMAKE_SOURCE_DIR})
else()
  add_library(tilescribe_reduced_artwork INTERFACE)
  target_link_libraries(tilescribe_reduced_artwork INTERFACE tilescribe_library)
endif()
set_source_files_properties(assets/embedded_reduced_artwork.S PROPERTIES
  OBJECT_DEPENDS "${REDUCED_ARTWORK};${CMAKE_SOURCE_DIR}/assets/carried_bytes.inc"
  COMPILE_OPTIONS "-I${CMAKE_SOURCE_DIR}/assets;-I${CMAKE_BINARY_DIR}/assets;${CARRIED_ASM_OPTIONS}")

# The --tiles viewer carries its page, script and style (assets/viewer),
# the names of tiles and objects that viewernames, a tool, takes from the
# catalogues, and Leaflet with its licence, read from Debian's libjs-leaflet
# when the program is built, so that a copied program still writes a viewer
# that needs no network (assets/embedded_viewer.S).
set(LEAFLET_DIR /usr/share/javascript/leaflet CACHE PATH "Leaflet's files, as Debian's libjs-leaflet installs them")
set(LEAFLET_COPYRIGHT /usr/share/doc/libjs-leaflet/copyright CACHE FILEPATH "Leaflet's licence")
if(NOT EXISTS ${LEAFLET_DIR}/leaflet.min.js OR NOT EXISTS ${LEAFLET_COPYRIGHT})
  message(FATAL_ERROR "Leaflet not found in ${LEAFLET_DIR}: install libjs-leaflet")
endif()
set(VIEWER_DIR ${CMAKE_BINARY_DIR}/viewer)
# The minified script without its last line, which names a source map the
# viewer does not carry.
file(READ ${LEAFLET_DIR}/leaflet.min.js LEAFLET_SCRIPT)
string(REGEX REPLACE "\n//# sourceMappingURL=[^\n]*\n?$" "\n" LEAFLET_SCRIPT "${LEAFLET_SCRIPT}")
file(CONFIGURE OUTPUT ${VIEWER_DIR}/leaflet.js CONTENT "${LEAFLET_SCRIPT}" @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${LEAFLET_DIR}/leaflet.min.js)
configure_file(${LEAFLET_DIR}/leaflet.css ${VIEWER_DIR}/leaflet.css COPYONLY)
configure_file(${LEAFLET_DIR}/images/layers.png ${VIEWER_DIR}/layers.png COPYONLY)
configure_file(${LEAFLET_DIR}/images/layers-2x.png ${VIEWER_DIR}/layers-2x.png COPYONLY)
configure_file(${LEAFLET_COPYRIGHT} ${VIEWER_DIR}/leaflet-copyright COPYONLY)
foreach(file index.html viewer.js viewer.css)
  configure_file(assets/viewer/${file} ${VIEWER_DIR}/${file} COPYONLY)
endforeach()
add_custom_command(OUTPUT ${VIEWER_DIR}/names.js
  COMMAND viewernames ${VIEWER_DIR}/names.js
  DEPENDS viewernames ${CMAKE_SOURCE_DIR}/assets/tile_catalogue.tsv
  COMMENT "Naming tiles and objects for the viewer")
add_custom_target(viewer_names DEPENDS ${VIEWER_DIR}/names.js)
add_library(tilescribe_viewer STATIC assets/embedded_viewer.cpp assets/embedded_viewer.S)
target_include_directories(tilescribe_viewer PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(tilescribe_viewer PRIVATE tilescribe_build_options)
# The names are a generated file the assembler includes.
add_dependencies(tilescribe_viewer viewer_names)
set_source_files_properties(assets/embedded_viewer.S PROPERTIES
  OBJECT_DEPENDS "${VIEWER_DIR}/names.js;${VIEWER_DIR}/leaflet.js;${VIEWER_DIR}/index.html;${VIEWER_DIR}/viewer.js;${VIEWER_DIR}/viewer.css;${CMAKE_SOURCE_DIR}/assets/carried_bytes.inc"
  COMPILE_OPTIONS "-I${CMAKE_SOURCE_DIR}/assets;-I${VIEWER_DIR};${CARRIED_ASM_OPTIONS}")

add_executable(tilescribe-render ${RENDER_COMMAND_SOURCES})
target_compile_definitions(tilescribe-render PRIVATE TILESCRIBE_VERSION="${PROJECT_VERSION}")

if(WIN32)
  # A console program, unlike tilescribe.exe: scripts read its messages and
  # status, and its picture from standard output. Only system libraries.
  target_link_libraries(tilescribe-render PRIVATE tilescribe_program tilescribe_reduced_artwork tilescribe_viewer windowscodecs ole32
    oleaut32 uuid tilescribe_build_options)
  return()
endif()

# libpng, not libspng: measured on the full example map at the same settings
# (zlib level 1), libpng took 5.8 s where libspng took 8.4 s. The image data
# is deflated by ISA-L (see image/png_encoder.cpp), zlib only combines the
# checksums.
find_package(PNG REQUIRED)
tilescribe_find_header_library(ISAL isa-l/igzip_lib.h isal "ISA-L" libisal-dev)
find_package(Threads REQUIRED)
tilescribe_find_header_library(WEBP webp/encode.h webp "libwebp" libwebp-dev)

# JPEG through libjpeg-turbo's libjpeg interface (libjpeg62-turbo-dev), not
# its TurboJPEG one: libjpeg takes the rows band by band as they are drawn,
# where TurboJPEG wants the whole picture in memory.
find_package(JPEG REQUIRED)

add_library(tilescribe_picture_formats STATIC image/png_encoder.cpp image/webp_encoder.cpp image/jpeg_encoder.cpp
  image/tile_png_encoder.cpp image/tile_webp_encoder.cpp)
target_include_directories(tilescribe_picture_formats PUBLIC ${CMAKE_SOURCE_DIR} ${WEBP_INCLUDE_DIR} ${ISAL_INCLUDE_DIR})
target_link_libraries(tilescribe_picture_formats PUBLIC tilescribe_image tilescribe_platform PNG::PNG ZLIB::ZLIB
  Threads::Threads ${WEBP_LIBRARY} ${ISAL_LIBRARY} JPEG::JPEG PRIVATE tilescribe_build_options)
set_target_properties(tilescribe_picture_formats PROPERTIES POSITION_INDEPENDENT_CODE ON)

target_link_libraries(tilescribe-render PRIVATE tilescribe_picture_formats tilescribe_program tilescribe_reduced_artwork
  tilescribe_viewer tilescribe_build_options)
if(TILESCRIBE_STANDALONE AND NOT TILESCRIBE_SANITIZE AND NOT TILESCRIBE_FUZZ)
  target_link_options(tilescribe-render PRIVATE -static-libstdc++ -static-libgcc)
endif()
