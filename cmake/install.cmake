# What `make install` lays down under PREFIX (default /usr/local), below
# DESTDIR when that is set: the programs, their man pages and the documents.
# The library and the Python module add theirs (cmake/library.cmake,
# cmake/python_module.cmake). The Debian packages (debian/) are made from the
# same rules, installed under /usr.
include(GNUInstallDirs)

# Debian's folder name, in lower case like the command (GNUInstallDirs would
# take the project's name).
set(DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/tilescribe)

# The man pages and the changelog compressed as Debian has them (-n: no name
# or time stamp, so the same text gives the same bytes). The licence and the
# changelog are the Debian package's own files, the licence in the
# machine-readable copyright format.
set(INSTALL_FILES ${CMAKE_BINARY_DIR}/install-files)
set(COMPRESSED_FILES)
foreach(source ${CMAKE_SOURCE_DIR}/docs/tilescribe.1 ${CMAKE_SOURCE_DIR}/docs/tilescribe-render.1
    ${CMAKE_SOURCE_DIR}/debian/changelog)
  get_filename_component(name ${source} NAME)
  set(copy ${INSTALL_FILES}/${name})
  add_custom_command(OUTPUT ${copy}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy}
    COMMAND gzip -9nf ${copy}
    DEPENDS ${source}
    COMMENT "Compressing ${name}")
  list(APPEND COMPRESSED_FILES ${copy}.gz)
endforeach()
add_custom_target(install_files ALL DEPENDS ${COMPRESSED_FILES})

install(TARGETS tilescribe tilescribe-render RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${INSTALL_FILES}/tilescribe.1.gz ${INSTALL_FILES}/tilescribe-render.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The README and the documents and pictures it links to, in the folders they
# have here, so that every link of the installed copies leads to a file.
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/debian/copyright ${INSTALL_FILES}/changelog.gz
  DESTINATION ${DOC_DIR})
# The developers' plans and the artwork's before-and-after pictures stay in
# the source tree.
file(GLOB USER_DOCUMENTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/*.md ${CMAKE_SOURCE_DIR}/docs/*.png)
set(DEVELOPER_DOCUMENTS architecture.md desktop-module.md)
foreach(name ${DEVELOPER_DOCUMENTS})
  list(REMOVE_ITEM USER_DOCUMENTS ${CMAKE_SOURCE_DIR}/docs/${name})
endforeach()
install(FILES ${USER_DOCUMENTS} DESTINATION ${DOC_DIR}/docs)
