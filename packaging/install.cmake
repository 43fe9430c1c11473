# Installation (cmake --install build [--prefix ~/.local]) and the Debian
# package (cpack -G DEB in the build folder; scripts/package).
include(GNUInstallDirs)

install(TARGETS vexidor vexidor-sim vexidor-listd RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(PKG ${CMAKE_CURRENT_LIST_DIR})
install(FILES ${PKG}/vexidor.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 48 64 128 256)
  install(FILES ${CMAKE_BINARY_DIR}/icons/vexidor-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME vexidor.png)
endforeach()

# Files that carry the version or the install paths.
configure_file(${PKG}/io.github.vexidor.Vexidor.metainfo.xml ${CMAKE_BINARY_DIR}/packaging/io.github.vexidor.Vexidor.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/io.github.vexidor.Vexidor.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The unit names the program by its installed path, known only when
# installing (cpack installs under /usr, cmake --install under its prefix).
install(CODE "set(BINDIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  configure_file(${PKG}/vexidor-listd.service ${CMAKE_BINARY_DIR}/packaging/vexidor-listd.service @ONLY)")
# Where systemd looks for a package's units under the prefix
# (/usr/lib/systemd/system in the package).
install(FILES ${CMAKE_BINARY_DIR}/packaging/vexidor-listd.service DESTINATION lib/systemd/system)

# Man pages, compressed as Debian wants them (no time stamp: the same bytes each build).
foreach(page vexidor.6 vexidor-sim.6 vexidor-listd.8)
  string(REGEX REPLACE ".*\\." "" section ${page})
  configure_file(${PKG}/man/${page} ${CMAKE_BINARY_DIR}/packaging/man/${page} @ONLY)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/man/${page}.gz
    COMMAND gzip -9nf -k ${page}
    DEPENDS ${CMAKE_BINARY_DIR}/packaging/man/${page}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/packaging/man VERBATIM)
  list(APPEND MANPAGES ${CMAKE_BINARY_DIR}/packaging/man/${page}.gz)
  install(FILES ${CMAKE_BINARY_DIR}/packaging/man/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()
configure_file(${PKG}/changelog ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  COMMAND gzip -9nf -k changelog
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/packaging VERBATIM)
add_custom_target(packaging_files ALL DEPENDS ${MANPAGES} ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${PKG}/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PKG}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME vexidor)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vexidor)
set(CPACK_PACKAGE_VENDOR "The Vexidor developers")
set(CPACK_PACKAGE_CONTACT "The Vexidor developers <vexidor@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "real-time strategy game in neon light")
set(CPACK_PACKAGE_DESCRIPTION "Vexidor is a 2D real-time strategy game for the Linux desktop.
Players share a tile map seen from above, raise bases and command five kinds
of unit against computer opponents and against players on other machines.
The package also holds vexidor-sim, which plays headless matches between
computer players, and vexidor-listd, the server list service.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT) # vexidor_VERSION_ARCH.deb
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://vexidor.example.org/")
set(CPACK_STRIP_FILES ON)
include(CPack)
