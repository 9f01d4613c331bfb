# The desktop: the application object with its dialogs and timer, and what
# opens the desktop for it. Only the program tilescribe (and the tests and
# harnesses that drive its application) link them; tilescribe-render, the
# library and the tools build without FLTK and X11.
if(WIN32)
  # The Win32 API's windows and dialogs, part of the system.
  add_library(tilescribe_desktop_loader STATIC platform/win32/desktop_frontend.cpp platform/win32/main_window.cpp
    platform/win32/message_dialog.cpp platform/win32/message_layout.cpp)
  target_link_libraries(tilescribe_desktop_loader PUBLIC tilescribe_platform PRIVATE tilescribe_build_options)
else()
  find_package(X11 REQUIRED)
  # FLTK is found by its header and library alone. Debian's CMake package file
  # for it also names the fluid program, which lives in a package of its own
  # that a plain install of libfltk1.3-dev leaves out; we never use fluid.
  tilescribe_find_header_library(FLTK FL/Fl.H fltk "FLTK 1.3" libfltk1.3-dev)

  # The desktop frontend (FLTK on X11) is a module of its own, which the
  # program loads only when a display is named, so that a run without one
  # never loads the desktop libraries. It uses the system's shared C++
  # runtime, so the portable code it needs is built into it rather than
  # linked from the core (platform/desktop_module.h).
  add_library(tilescribe_desktop MODULE platform/x11/desktop_dialog.cpp platform/x11/desktop_frontend.cpp
    platform/x11/desktop_main_window.cpp platform/x11/dialog_icons.cpp platform/x11/display_probe.cpp
    platform/x11/server_watch.cpp platform/x11/window_manager_hints.cpp platform/wrapped_text.cpp)
  set_target_properties(tilescribe_desktop PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_include_directories(tilescribe_desktop PRIVATE ${CMAKE_SOURCE_DIR} ${X11_INCLUDE_DIR} ${FLTK_INCLUDE_DIR})
  target_link_libraries(tilescribe_desktop PRIVATE ${FLTK_LIBRARY} ${X11_LIBRARIES} tilescribe_build_options)

  # The loader: the standalone program carries the module inside
  # (platform/linux/desktop_module.S) and runs it from a memory file, so that
  # it stays one file that runs wherever it is copied; the distribution build
  # installs the module as a file of its own and finds it from where the
  # program lies.
  add_library(tilescribe_desktop_loader STATIC platform/linux/desktop_module.cpp)
  target_link_libraries(tilescribe_desktop_loader PUBLIC tilescribe_platform ${CMAKE_DL_LIBS}
    PRIVATE tilescribe_build_options)
  if(TILESCRIBE_STANDALONE)
    target_sources(tilescribe_desktop_loader PRIVATE platform/linux/carried_desktop_module.cpp
      platform/linux/desktop_module.S)
    # The module's bytes, included by the assembler: a generated file.
    add_dependencies(tilescribe_desktop_loader tilescribe_desktop)
    set_source_files_properties(platform/linux/desktop_module.S PROPERTIES
      OBJECT_DEPENDS ${CMAKE_BINARY_DIR}/tilescribe_desktop.so
      COMPILE_OPTIONS "-I${CMAKE_BINARY_DIR}")
  else()
    # Where the module is installed, from where the program is: the same
    # relative path under any prefix, in a DESTDIR and in an unpacked package.
    set(TILESCRIBE_DESKTOP_MODULE_DIR ${TILESCRIBE_LIBDIR}/tilescribe)
    file(RELATIVE_PATH DESKTOP_MODULE_FROM_PROGRAM /prefix/${CMAKE_INSTALL_BINDIR}
      /prefix/${TILESCRIBE_DESKTOP_MODULE_DIR})
    target_sources(tilescribe_desktop_loader PRIVATE platform/linux/installed_desktop_module.cpp)
    set_source_files_properties(platform/linux/installed_desktop_module.cpp PROPERTIES
      COMPILE_DEFINITIONS "DESKTOP_MODULE_FROM_PROGRAM=\"${DESKTOP_MODULE_FROM_PROGRAM}\"")
    # Not a link: the program loads it by name when a display is named.
    add_dependencies(tilescribe_desktop_loader tilescribe_desktop)
    install(TARGETS tilescribe_desktop LIBRARY DESTINATION ${TILESCRIBE_DESKTOP_MODULE_DIR})
  endif()
endif()

# The application object, its dialogs and its timer: they show what they
# have to say through the desktop when there is one.
add_library(tilescribe_application STATIC platform/application.cpp platform/dialogs.cpp platform/timer.cpp)
target_link_libraries(tilescribe_application PUBLIC tilescribe_platform tilescribe_desktop_loader
  PRIVATE tilescribe_build_options)
