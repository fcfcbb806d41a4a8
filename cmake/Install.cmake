# cmake --install BUILD --prefix PREFIX: the programs in PREFIX/bin, the shipped resources in
# PREFIX/share/idiom-ladder/resources (where the installed game looks for them), a desktop entry and
# its icon.
include(GNUInstallDirs)
install(TARGETS idiom-ladder idiom-ladder-content RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET idiom-ladder-server)
  install(TARGETS idiom-ladder-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(DIRECTORY ${CMAKE_BINARY_DIR}/resources/ DESTINATION ${CMAKE_INSTALL_DATADIR}/idiom-ladder/resources)
install(FILES ${CMAKE_SOURCE_DIR}/apps/idiom-ladder.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/share/icons/idiom-ladder.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
