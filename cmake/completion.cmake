# tilescribe-render's bash completion, in bash-completion's completions
# folder under the command's own name, from which bash-completion loads it
# the first time the command is completed.
include(GNUInstallDirs)
install(FILES ${CMAKE_SOURCE_DIR}/completion/tilescribe-render
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
