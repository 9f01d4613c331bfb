# The Python module tilescribe (python/): a thin binding of libtilescribe,
# built with pybind11 for Debian's own python3, whose dist-packages it is
# installed into. The build tree holds it in build/python/tilescribe/ with the
# installed layout, so tests import either the same way.
set(PYBIND11_FINDPYTHON ON)
# Debian's interpreter, not whichever python3 comes first on the PATH: its
# dist-packages is where the module goes, and its numpy what it uses.
if(EXISTS /usr/bin/python3 AND NOT Python_EXECUTABLE)
  set(Python_EXECUTABLE /usr/bin/python3)
endif()
find_package(pybind11 CONFIG QUIET)
if(NOT pybind11_FOUND)
  message(NOTICE "pybind11 not found: the Python module is not built (make build installs pybind11-dev)")
  return()
endif()

set(PYTHON_MODULE_DIR ${CMAKE_BINARY_DIR}/python/tilescribe)
# NO_EXTRAS: no link-time optimisation (a module this thin gains nothing
# from it), and no stripping here: the package strips its binaries.
pybind11_add_module(tilescribe_python MODULE NO_EXTRAS python/tilescribe_binding.cpp)
set_target_properties(tilescribe_python PROPERTIES OUTPUT_NAME _tilescribe LIBRARY_OUTPUT_DIRECTORY ${PYTHON_MODULE_DIR})
target_link_libraries(tilescribe_python PRIVATE tilescribe_library tilescribe_build_options)

set(PYTHON_FILES)
foreach(name __init__.py __init__.pyi _errors.py py.typed)
  list(APPEND PYTHON_FILES ${CMAKE_SOURCE_DIR}/python/tilescribe/${name})
endforeach()
foreach(file ${PYTHON_FILES})
  get_filename_component(name ${file} NAME)
  configure_file(${file} ${PYTHON_MODULE_DIR}/${name} COPYONLY)
endforeach()

# Where Debian's packages put modules for every python3:
# PREFIX/lib/python3/dist-packages. Debian's python3 reads that folder under
# /usr; under any other prefix (/usr/local by default) it reads
# PREFIX/lib/python3.X/dist-packages instead, so there a path file names the
# module's folder to it.
set(TILESCRIBE_PYTHON_INSTALL_DIR lib/python3/dist-packages/tilescribe)
install(TARGETS tilescribe_python LIBRARY DESTINATION ${TILESCRIBE_PYTHON_INSTALL_DIR} COMPONENT python)
install(FILES ${PYTHON_FILES} DESTINATION ${TILESCRIBE_PYTHON_INSTALL_DIR} COMPONENT python)
set(TILESCRIBE_PYTHON_SITE lib/python${Python_VERSION_MAJOR}.${Python_VERSION_MINOR}/dist-packages)
install(CODE "
  if(NOT CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
    file(WRITE \"${CMAKE_BINARY_DIR}/python/tilescribe.pth\" \"\${CMAKE_INSTALL_PREFIX}/lib/python3/dist-packages\\n\")
    file(INSTALL \"${CMAKE_BINARY_DIR}/python/tilescribe.pth\" DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${TILESCRIBE_PYTHON_SITE}\")
  endif()" COMPONENT python)
