# The artwork is carried with .incbin: the containers of XPM texts, which the
# tools and tests read, and their pictures decoded by imagelist (a tool) when
# the program is built, which the program draws from.
set(ASSET_CONTAINER_NAMES ilTiles0 ilTiles1 ilTiles2 ilTiles3 ilMiniMapTiles ilTrees)
set(ASSET_CONTAINERS)
set(ASSET_PICTURES)
foreach(name ${ASSET_CONTAINER_NAMES})
  set(container ${CMAKE_SOURCE_DIR}/assets/${name}.imagelist)
  set(pictures ${CMAKE_BINARY_DIR}/assets/${name}.pictures)
  add_custom_command(OUTPUT ${pictures}
    COMMAND imagelist decode ${container} ${pictures}
    DEPENDS imagelist ${container}
    COMMENT "Decoding ${name}")
  list(APPEND ASSET_CONTAINERS ${container})
  list(APPEND ASSET_PICTURES ${pictures})
endforeach()
add_custom_target(asset_pictures DEPENDS ${ASSET_PICTURES})

# The read-only data section has its object format's name; an ELF object
# also says that it needs no executable stack.
if(WIN32)
  set(CARRIED_ASM_OPTIONS -DREAD_ONLY_DATA=.rdata)
else()
  set(CARRIED_ASM_OPTIONS -DREAD_ONLY_DATA=.rodata -Wa,--noexecstack)
endif()

# The containers' XPM texts and their accessor (assets/embedded_artwork.h),
# which the tools, tests and benchmarks that read the texts link; the
# programs and the library draw from the decoded pictures alone.
add_library(tilescribe_artwork_containers STATIC assets/embedded_artwork.cpp assets/embedded_containers.S)
target_include_directories(tilescribe_artwork_containers PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(tilescribe_artwork_containers PRIVATE tilescribe_build_options)
set_source_files_properties(assets/embedded_containers.S PROPERTIES
  OBJECT_DEPENDS "${ASSET_CONTAINERS};${CMAKE_SOURCE_DIR}/assets/carried_bytes.inc"
  COMPILE_OPTIONS "-I${CMAKE_SOURCE_DIR}/assets;${CARRIED_ASM_OPTIONS}")

# The Artwork object, the decoded pictures and their accessor
# (assets/embedded_artwork.h) as objects: the shared library links them as
# they are, so that it can export the accessor, which static archives'
# symbols it hides are not.
add_library(tilescribe_artwork_objects OBJECT assets/artwork.cpp assets/embedded_pictures.cpp
  assets/embedded_pictures.S)
target_include_directories(tilescribe_artwork_objects PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(tilescribe_artwork_objects PUBLIC tilescribe_image PRIVATE tilescribe_build_options)
# The pictures are generated files the assembler includes.
add_dependencies(tilescribe_artwork_objects asset_pictures)
set_source_files_properties(assets/embedded_pictures.S PROPERTIES
  OBJECT_DEPENDS "${ASSET_PICTURES};${CMAKE_SOURCE_DIR}/assets/carried_bytes.inc"
  COMPILE_OPTIONS "-I${CMAKE_SOURCE_DIR}/assets;-I${CMAKE_BINARY_DIR}/assets;${CARRIED_ASM_OPTIONS}")

# The same as a static library, for the standalone programs, the tests and
# the tools that read the artwork.
add_library(tilescribe_artwork STATIC $<TARGET_OBJECTS:tilescribe_artwork_objects>)
target_link_libraries(tilescribe_artwork PUBLIC tilescribe_image tilescribe_artwork_containers)

# The distribution build's programs: the Artwork object over the bytes that
# libtilescribe carries and exports to them.
if(NOT TILESCRIBE_STANDALONE)
  add_library(tilescribe_shared_artwork STATIC assets/artwork.cpp)
  target_link_libraries(tilescribe_shared_artwork PUBLIC tilescribe_image tilescribe_library
    PRIVATE tilescribe_build_options)
endif()

if(NOT WIN32)
  set_target_properties(tilescribe_artwork_objects tilescribe_artwork tilescribe_artwork_containers PROPERTIES
    POSITION_INDEPENDENT_CODE ON)
endif()
