# What `cmake --install` puts where, and the Debian package CPack builds from it.
#
#   PREFIX/bin/idletree
#   PREFIX/share/idletree/                         the assets (found as ../share/idletree from bin/)
#   PREFIX/share/applications/idletree.desktop
#   PREFIX/share/icons/hicolor/256x256/apps/idletree.png
#   PREFIX/share/man/man6/idletree.6
include(GNUInstallDirs)

install(DIRECTORY ${IDLETREE_SOURCE_ASSETS}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/idletree)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/idletree.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${IDLETREE_ICON} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)

# The man page is the program's own --help, so it cannot drift from it.
find_program(IDLETREE_HELP2MAN help2man)
if(IDLETREE_HELP2MAN)
  set(IDLETREE_MAN_PAGE ${CMAKE_BINARY_DIR}/packaging/idletree.6)
  add_custom_command(OUTPUT ${IDLETREE_MAN_PAGE}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
    COMMAND ${IDLETREE_HELP2MAN} --no-info --no-discard-stderr --section=6
            "--name=an incremental game with a tree of prestige layers"
            --include=${CMAKE_CURRENT_LIST_DIR}/idletree.h2m
            --output=${IDLETREE_MAN_PAGE} $<TARGET_FILE:idletree>
    DEPENDS idletree ${CMAKE_CURRENT_LIST_DIR}/idletree.h2m
    COMMENT "Writing the man page from idletree --help")
  add_custom_target(idletree_man ALL DEPENDS ${IDLETREE_MAN_PAGE})
  install(FILES ${IDLETREE_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
else()
  message(WARNING "help2man not found (scripts/deps.sh installs it): no man page is built or installed")
endif()

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME idletree)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Idle Tree developers")
set(CPACK_PACKAGE_CONTACT "Idle Tree developers <idletree@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # idletree_VERSION_ARCH.deb
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Idle Tree developers <idletree@example.org>")
# The first line is the summary; the rest is the long description.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [=[incremental game with a tree of prestige layers / 放置之树
Idle Tree is a single-player incremental game. Tap the monster to spend the
energy points you have gathered; a boss comes every fifth monster. Energy
grows by the product of a tree of ten prestige layers, each with its own
upgrades, buyables, milestones, challenges and automation. Progress is saved
every few seconds and time away pays offline gold.

放置之树是一款单人放置游戏。点击怪物，用积攒的能量点造成伤害，
每五只怪物出现一只首领。能量点的增长来自十个转生层级组成的树，
每个层级都有自己的升级、可购买项、里程碑、挑战和自动化。
游戏每隔几秒自动存档，离线期间也能获得金币。]=])
# Libraries found by dpkg-shlibdeps; the Chinese font is read through fontconfig at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window's OpenGL library is loaded when the window opens, which the library scan cannot see.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei, libgl1")
include(CPack)
