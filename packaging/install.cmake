# The installed game, for `cmake --install BUILD --prefix PREFIX` and the
# Debian package (cpack -G DEB):
#   PREFIX/bin/morvane                 the command that plays (packaging/morvane)
#   PREFIX/lib/morvane/                the six programs and the window and sound
#                                      library, side by side, as in build/bin
#   PREFIX/share/morvane/              the game data, read-only
#   PREFIX/share/applications/morvane.desktop
#   PREFIX/share/icons/hicolor/NxN/apps/morvane.png

# The install and cpack take the build folder as it is, without building it
# again first (so the package test never rebuilds the programs other tests
# are running): build, then install or pack.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

# The launcher answers --version with the project's version.
target_compile_definitions(main PRIVATE MORVANE_VERSION="${PROJECT_VERSION}")

install(TARGETS main roam fight savegame setup history RUNTIME DESTINATION lib/morvane)
install(TARGETS morvane_host_media LIBRARY DESTINATION lib/morvane)
install(PROGRAMS ${CMAKE_CURRENT_LIST_DIR}/morvane DESTINATION bin)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/morvane.desktop DESTINATION share/applications)

# The data is not build/game, where ./morvan plays and leaves a session's
# files: the builder makes a copy of its own that no one plays in, and the
# icon beside it.
if(TARGET mkgame)
  set(MORVANE_INSTALL_DATA ${CMAKE_BINARY_DIR}/install-data)
  file(GLOB_RECURSE MORVANE_CONTENT_SOURCES CONFIGURE_DEPENDS LIST_DIRECTORIES false ${PROJECT_SOURCE_DIR}/content/*)
  add_custom_command(
    OUTPUT ${MORVANE_INSTALL_DATA}/data.stamp
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${MORVANE_INSTALL_DATA}/game ${MORVANE_INSTALL_DATA}/icons
    COMMAND mkgame ${MORVANE_INSTALL_DATA}/game
    COMMAND mkgame --icon ${MORVANE_INSTALL_DATA}/icons
    COMMAND ${CMAKE_COMMAND} -E touch ${MORVANE_INSTALL_DATA}/data.stamp
    DEPENDS mkgame ${MORVANE_CONTENT_SOURCES}
    COMMENT "Building the game data to install in ${MORVANE_INSTALL_DATA}"
    VERBATIM)
  add_custom_target(install_data ALL DEPENDS ${MORVANE_INSTALL_DATA}/data.stamp)
  install(DIRECTORY ${MORVANE_INSTALL_DATA}/game/ DESTINATION share/morvane)
  install(DIRECTORY ${MORVANE_INSTALL_DATA}/icons/ DESTINATION share/icons/hicolor)
endif()

# The Debian package: `cpack -G DEB` in the build folder (tools/make-deb
# does the whole of it in a release build of its own).
set(CPACK_PACKAGE_NAME morvane)
set(CPACK_PACKAGE_VENDOR "Morvane developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "role-playing game in the style of the early VGA games")
# The long description's lines as the package shows them.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Morvane is a role-playing game in 320 x 200 pixels and 256 colours: a party"
    "of up to five of nine heroes walks tile maps, talks to people, opens chests"
    "and fights turn-based battles, with equipment, spells and nine save slots,"
    "in Portuguese or English.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(MORVANE_MAINTAINER "Morvane developers <morvane@example.org>" CACHE STRING "The Maintainer line of the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${MORVANE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The window and sound library is the programs' own, loaded by its path and
# never through ldconfig's cache; CPack still adds its ldconfig scripts for
# any library under usr/lib, which are harmless.
# The music needs a General MIDI SoundFont, which no library names; the
# libraries come from dpkg-shlibdeps (dpkg-dev, and `file` to find the
# programs), else from the list below, which is what the programs and the
# window and sound library need (objdump -p: NEEDED).
if(FLUIDSYNTH_FOUND)
  set(MORVANE_SOUNDFONT_DEPENDS "timgm6mb-soundfont | fluid-soundfont-gm")
  set(MORVANE_FLUIDSYNTH_DEPENDS "libfluidsynth3")
endif()
find_program(MORVANE_DPKG_SHLIBDEPS dpkg-shlibdeps)
find_program(MORVANE_FILE_COMMAND file)
if(MORVANE_DPKG_SHLIBDEPS AND MORVANE_FILE_COMMAND)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${MORVANE_SOUNDFONT_DEPENDS}")
else()
  string(JOIN ", " CPACK_DEBIAN_PACKAGE_DEPENDS libc6 libgcc-s1 libstdc++6 zlib1g libsdl2-2.0-0
         ${MORVANE_FLUIDSYNTH_DEPENDS} ${MORVANE_SOUNDFONT_DEPENDS})
endif()
include(CPack)
