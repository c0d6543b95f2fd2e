# Install rules and the Debian package: `cmake --install` lays the game out as a Debian game
# (executable in games/, content in share/games/siegeball/), and CPack's DEB generator packs it.
include(GNUInstallDirs)

set(SIEGEBALL_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(SIEGEBALL_GENERATED_DIR ${PROJECT_BINARY_DIR}/packaging)

install(TARGETS siegeball RUNTIME DESTINATION games)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION share/games/siegeball PATTERN .gitkeep EXCLUDE)
install(FILES ${SIEGEBALL_PACKAGING_DIR}/siegeball.desktop DESTINATION share/applications)
install(FILES ${SIEGEBALL_PACKAGING_DIR}/siegeball.metainfo.xml DESTINATION share/metainfo)
foreach(size 64x64 256x256)
  install(FILES ${SIEGEBALL_PACKAGING_DIR}/icons/${size}/siegeball.png
          DESTINATION share/icons/hicolor/${size}/apps)
endforeach()
install(FILES ${SIEGEBALL_PACKAGING_DIR}/copyright DESTINATION share/doc/siegeball)

# The manual page is made from the executable's own --help texts, so that it lists every
# command and option this build has; it and the changelog are compressed without a timestamp.
find_package(Python3 COMPONENTS Interpreter REQUIRED)
add_custom_command(
  OUTPUT ${SIEGEBALL_GENERATED_DIR}/siegeball.6.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${SIEGEBALL_GENERATED_DIR}
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/make-manpage $<TARGET_FILE:siegeball>
          ${PROJECT_VERSION} ${SIEGEBALL_GENERATED_DIR}/siegeball.6
  COMMAND gzip -9nf ${SIEGEBALL_GENERATED_DIR}/siegeball.6
  DEPENDS siegeball ${PROJECT_SOURCE_DIR}/scripts/make-manpage
  COMMENT "Making the manual page from siegeball --help"
  VERBATIM)
add_custom_command(
  OUTPUT ${SIEGEBALL_GENERATED_DIR}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${SIEGEBALL_GENERATED_DIR}
  COMMAND gzip -9nc ${SIEGEBALL_PACKAGING_DIR}/changelog > ${SIEGEBALL_GENERATED_DIR}/changelog.gz
  DEPENDS ${SIEGEBALL_PACKAGING_DIR}/changelog
  VERBATIM)
add_custom_target(siegeball_package_docs ALL
  DEPENDS ${SIEGEBALL_GENERATED_DIR}/siegeball.6.gz ${SIEGEBALL_GENERATED_DIR}/changelog.gz)
install(FILES ${SIEGEBALL_GENERATED_DIR}/siegeball.6.gz DESTINATION share/man/man6)
install(FILES ${SIEGEBALL_GENERATED_DIR}/changelog.gz DESTINATION share/doc/siegeball)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME siegeball)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Siegeball developers")
set(CPACK_PACKAGE_CONTACT "Siegeball developers <siegeball@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "turn-based siege game with a slingshot and archers")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1-mesa-dri")
file(READ ${SIEGEBALL_PACKAGING_DIR}/description.txt SIEGEBALL_LONG_DESCRIPTION)
string(STRIP "${SIEGEBALL_LONG_DESCRIPTION}" SIEGEBALL_LONG_DESCRIPTION)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${SIEGEBALL_LONG_DESCRIPTION}")
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_BINARY_DIR}/../package)
include(CPack)
