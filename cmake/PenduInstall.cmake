# Installation as a desktop program, and the Debian package.
# The game finds its word series and help page in its own folder, so they all go together into
# <prefix>/lib/jeu-du-pendu; <prefix>/bin/jeu-du-pendu is a relative link to the program there
# (QCoreApplication::applicationDirPath() resolves the link).
include(GNUInstallDirs)

set(PENDU_INSTALL_DIR lib/jeu-du-pendu)
set(PENDU_DESKTOP_DIR ${CMAKE_SOURCE_DIR}/resources/desktop)

if(TARGET jeu-du-pendu)
  # Only system libraries are needed; a package carries no RPATH.
  set_target_properties(jeu-du-pendu PROPERTIES INSTALL_RPATH "")
  install(TARGETS jeu-du-pendu RUNTIME DESTINATION ${PENDU_INSTALL_DIR} COMPONENT jeu)
endif()
install(FILES ${PENDU_SERIES} ${CMAKE_SOURCE_DIR}/resources/help/GibettoDoc.htm
        DESTINATION ${PENDU_INSTALL_DIR} COMPONENT jeu)

if(UNIX)
  file(RELATIVE_PATH PENDU_LIEN_RELATIF /usr/${CMAKE_INSTALL_BINDIR} /usr/${PENDU_INSTALL_DIR}/jeu-du-pendu)
  install(CODE "
    set(lien \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/jeu-du-pendu\")
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    file(REMOVE \"\${lien}\")
    file(CREATE_LINK \"${PENDU_LIEN_RELATIF}\" \"\${lien}\" SYMBOLIC)
    message(STATUS \"Installing: \${lien} -> ${PENDU_LIEN_RELATIF}\")
  " COMPONENT jeu)

  install(FILES ${PENDU_DESKTOP_DIR}/fr.brindavel.JeuDuPendu.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT jeu)
  install(FILES ${PENDU_DESKTOP_DIR}/fr.brindavel.JeuDuPendu.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT jeu)
  foreach(taille 32 48 64 128)
    install(FILES ${PENDU_DESKTOP_DIR}/icons/hicolor/${taille}x${taille}/apps/fr.brindavel.JeuDuPendu.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${taille}x${taille}/apps COMPONENT jeu)
  endforeach()
endif()

# Debian package: make deb (cpack -G DEB in the build folder).
set(CPACK_PACKAGE_NAME jeu-du-pendu)
set(CPACK_PACKAGE_VENDOR Brindavel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "jeu du pendu")
set(CPACK_PACKAGE_DESCRIPTION "Logiciel gratuit. Le jeu du pendu pour un joueur, en français : choisir une série de mots et un niveau, puis proposer une lettre à la fois.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_NAME jeu-du-pendu)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Brindavel")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # the Qt libraries the program links, from dpkg-shlibdeps
# Arial and Courier New resolve to their metric twins; French texts of Qt, xdg-open for the help page.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, xdg-utils")
# The beep as the desktop's sound theme plays it (without them, Qt's beep).
string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", libcanberra0")
string(APPEND CPACK_DEBIAN_PACKAGE_RECOMMENDS ", libcanberra-pulse, sound-theme-freedesktop")
set(CPACK_GENERATOR DEB)
include(CPack)
