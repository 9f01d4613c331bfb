# The core: one static library per room below the programs' own (app/),
# each with its own list of sources and linking the rooms it includes
# (docs/architecture.md). The programs, the library, the tools, the tests and
# the benchmarks link what they use; they draw without the status window.

# platform/: the portable face of the system and the system's own folder
# (files, atomic output, the command line, the console). The application
# object and its dialogs are a target of their own below, since they open the
# desktop.
set(PLATFORM_SOURCES platform/atomic_folder.cpp platform/escaped_controls.cpp platform/int_conv.cpp
  platform/same_file.cpp platform/sequential_reader.cpp platform/stderr_frontend.cpp platform/temporary_files.cpp
  platform/wrapped_text.cpp)
if(WIN32)
  list(APPEND PLATFORM_SOURCES platform/win32/atomic_file.cpp platform/win32/command_line.cpp
    platform/win32/console.cpp platform/win32/file_kind.cpp platform/win32/files.cpp platform/win32/folder_system.cpp
    platform/win32/freed_memory.cpp platform/win32/picture_writer.cpp platform/win32/posix_semantics.cpp
    platform/win32/process.cpp platform/win32/standard_output.cpp platform/win32/system_token.cpp
    platform/win32/wide_text.cpp)
else()
  list(APPEND PLATFORM_SOURCES platform/linux/atomic_file.cpp platform/linux/broken_pipe.cpp
    platform/linux/command_line.cpp platform/linux/console.cpp platform/linux/files.cpp
    platform/linux/folder_system.cpp platform/linux/freed_memory.cpp platform/linux/links.cpp
    platform/linux/pending_output.cpp platform/linux/process.cpp platform/linux/standard_output.cpp
    platform/linux/system_token.cpp)
endif()
add_library(tilescribe_platform STATIC ${PLATFORM_SOURCES})
target_include_directories(tilescribe_platform PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(tilescribe_platform PRIVATE tilescribe_build_options)

# image/: pixels, image lists, XPM, containers, BMP. The picture formats made
# through libraries are tilescribe-render's alone (cmake/render_command.cmake):
# tilescribe neither links nor loads them. A build for Windows links no
# picture library: its formats come from the system's codec instead.
set(IMAGE_SOURCES image/bitmap.cpp image/bmp_band_writer.cpp image/bmp_encoder.cpp image/bmp_stream_encoder.cpp
  image/decoded_pictures.cpp image/framed_encoder.cpp image/image_container.cpp image/image_list.cpp
  image/picture_encoder.cpp image/xpm.cpp)
if(WIN32)
  list(APPEND IMAGE_SOURCES image/system_picture_formats.cpp image/system_tile_formats.cpp)
endif()
add_library(tilescribe_image STATIC ${IMAGE_SOURCES})
target_link_libraries(tilescribe_image PUBLIC tilescribe_platform PRIVATE tilescribe_build_options)

# map/: the map as plain data, its reader and writer.
add_library(tilescribe_map STATIC map/map_file_size.cpp map/map_model.cpp map/map_reader.cpp map/map_stream.cpp
  map/map_writer.cpp map/object_sprites.cpp)
target_link_libraries(tilescribe_map PUBLIC tilescribe_image tilescribe_platform PRIVATE tilescribe_build_options)

# assets/, the artwork, is built by cmake/artwork.cmake from what the tools
# make of it. render/ draws with an Artwork it is given and needs only its
# header.

# render/: drawing a const map.
add_library(tilescribe_render STATIC render/bitmap_output.cpp render/draw_sprite.cpp render/map_data.cpp
  render/minimap_renderer.cpp render/output_failure.cpp render/reduced_artwork.cpp render/region_band.cpp
  render/region_description.cpp render/region_picture.cpp render/thumbnail_renderer.cpp render/thumbnail_size.cpp
  render/tile_pyramid.cpp)
target_link_libraries(tilescribe_render PUBLIC tilescribe_map tilescribe_image tilescribe_platform
  PRIVATE tilescribe_build_options)

# The code rooms together, as the tools and tests name them.
add_library(tilescribe_core INTERFACE)
target_link_libraries(tilescribe_core INTERFACE tilescribe_render tilescribe_map tilescribe_image tilescribe_platform)

# Each is also linked into the shared library (cmake/library.cmake).
if(NOT WIN32)
  set_target_properties(tilescribe_platform tilescribe_image tilescribe_map tilescribe_render PROPERTIES
    POSITION_INDEPENDENT_CODE ON)
endif()
