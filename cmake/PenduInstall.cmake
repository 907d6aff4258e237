# Installation as a desktop program, and the Debian package.
# The game finds its word series and help page in its own folder, so they all go together into
# <prefix>/lib/jeu-du-pendu; <prefix>/games/jeu-du-pendu, where Debian puts games, is a relative link to
# the program there (QCoreApplication::applicationDirPath() resolves the link).
include(GNUInstallDirs)

set(PENDU_INSTALL_DIR lib/jeu-du-pendu)
set(PENDU_LINK_DIR games)
set(PENDU_DESKTOP_DIR ${CMAKE_SOURCE_DIR}/resources/desktop)

if(TARGET jeu-du-pendu)
  # Only system libraries are needed; a package carries no RPATH.
  set_target_properties(jeu-du-pendu PROPERTIES INSTALL_RPATH "")
  install(TARGETS jeu-du-pendu RUNTIME DESTINATION ${PENDU_INSTALL_DIR} COMPONENT jeu)
endif()
install(FILES ${PENDU_SERIES} ${CMAKE_SOURCE_DIR}/resources/help/GibettoDoc.htm
        DESTINATION ${PENDU_INSTALL_DIR} COMPONENT jeu)

if(UNIX)
  file(RELATIVE_PATH PENDU_LIEN_RELATIF /usr/${PENDU_LINK_DIR} /usr/${PENDU_INSTALL_DIR}/jeu-du-pendu)
  install(CODE "
    set(lien \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${PENDU_LINK_DIR}/jeu-du-pendu\")
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${PENDU_LINK_DIR}\")
    file(REMOVE \"\${lien}\")
    file(CREATE_LINK \"${PENDU_LIEN_RELATIF}\" \"\${lien}\" SYMBOLIC)
    message(STATUS \"Installing: \${lien} -> ${PENDU_LIEN_RELATIF}\")
  " COMPONENT jeu)

  install(FILES ${PENDU_DESKTOP_DIR}/fr.brindavel.JeuDuPendu.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT jeu)
  install(FILES ${PENDU_DESKTOP_DIR}/fr.brindavel.JeuDuPendu.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT jeu)
  foreach(taille 16 22 24 32 48 64 128 256)
    install(FILES ${PENDU_DESKTOP_DIR}/icons/hicolor/${taille}x${taille}/apps/fr.brindavel.JeuDuPendu.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${taille}x${taille}/apps COMPONENT jeu)
  endforeach()
  install(FILES ${PENDU_DESKTOP_DIR}/icons/hicolor/scalable/apps/fr.brindavel.JeuDuPendu.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT jeu)
  # The word series' file type, with its document icon; the desktop entry opens it.
  install(FILES ${PENDU_DESKTOP_DIR}/fr.brindavel.JeuDuPendu.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages COMPONENT jeu)
  foreach(taille 16 22 24 32 48 64 128 256)
    install(FILES ${PENDU_DESKTOP_DIR}/icons/hicolor/${taille}x${taille}/mimetypes/application-x-jeu-du-pendu-serie.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${taille}x${taille}/mimetypes COMPONENT jeu)
  endforeach()
  install(FILES ${PENDU_DESKTOP_DIR}/icons/hicolor/scalable/mimetypes/application-x-jeu-du-pendu-serie.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/mimetypes COMPONENT jeu)

  # Debian's documentation files: copyright, compressed changelog and manual page, lintian's notes.
  set(PENDU_DEBIAN_DIR ${CMAKE_SOURCE_DIR}/resources/debian)
  set(PENDU_COMPRESSES)
  foreach(f changelog jeu-du-pendu.6)
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/debian/${f}.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/debian
      COMMAND gzip -9n -c ${PENDU_DEBIAN_DIR}/${f} > ${CMAKE_BINARY_DIR}/debian/${f}.gz
      DEPENDS ${PENDU_DEBIAN_DIR}/${f})
    list(APPEND PENDU_COMPRESSES ${CMAKE_BINARY_DIR}/debian/${f}.gz)
  endforeach()
  add_custom_target(pendu_debian_docs ALL DEPENDS ${PENDU_COMPRESSES})
  install(FILES ${PENDU_DEBIAN_DIR}/copyright ${CMAKE_BINARY_DIR}/debian/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/jeu-du-pendu COMPONENT jeu)
  install(FILES ${CMAKE_BINARY_DIR}/debian/jeu-du-pendu.6.gz
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT jeu)
  install(FILES ${PENDU_DEBIAN_DIR}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
          RENAME jeu-du-pendu COMPONENT jeu)
endif()

# Debian package: make deb (cpack -G DEB in the build folder).
set(CPACK_PACKAGE_NAME jeu-du-pendu)
set(CPACK_PACKAGE_VENDOR Brindavel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "French hangman word game")
# Lines of at most 80 characters; CPack indents them and marks the empty line for the control file.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Find the hidden French word one letter at a time before the hangman drawing"
  "is complete. Choose one of twelve word series (animals, the human body,"
  "expressions and proverbs, France, fruits and vegetables, the house, trades,"
  "music, countries, sports, transport, clothes) and one of three levels: the"
  "higher the level, the fewer the misses allowed and the more points a found"
  "word earns. Players add their own series, plain-text files with one word per"
  "line, in ~/.local/share/jeu-du-pendu/series."
  ""
  "Le jeu du pendu pour un joueur, en français : choisir une série de mots et un"
  "niveau, puis proposer une lettre à la fois. Logiciel gratuit de Brindavel.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_NAME jeu-du-pendu)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Brindavel <jeu-du-pendu@brindavel.fr>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # the Qt libraries the program links, from dpkg-shlibdeps
# Beyond the libraries: Qt's Wayland platform plugin (the X11 one comes with Qt's GUI library), the
# metric twins of Arial and Courier New, and xdg-open, through which Qt opens the help page and the
# maker's page (without it « Aide » does nothing). French texts of Qt are only recommended.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-wayland, fonts-liberation, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
# The beep as the desktop's sound theme plays it (libcanberra0 itself comes from the shared library
# list). Its sound server module pulls PulseAudio onto a bare system, and without it the game falls
# back to Qt's beep: recommended only.
string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", sound-theme-freedesktop")
string(APPEND CPACK_DEBIAN_PACKAGE_RECOMMENDS ", libcanberra-pulse")
# Reaching the Wayland surfaces goes through Qt's platform interface, whose layout may change with any
# Qt release: the package holds to the Qt it was built against, through the virtual package Qt's
# libraries provide for it (Debian 12 names it qt6-base-abi, Debian 13 qt6-base-private-abi; the
# package that provides it has changed name too).
if(PENDU_WAYLAND_NATIF)
  execute_process(COMMAND dpkg-query -W -f=\${Provides}\n
                  OUTPUT_VARIABLE pendu_fournit ERROR_QUIET RESULT_VARIABLE pendu_dpkg)
  if(pendu_dpkg EQUAL 0 AND pendu_fournit MATCHES "(qt6-base(-private)?-abi) \\(= ([^)]+)\\)")
    string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", ${CMAKE_MATCH_1} (= ${CMAKE_MATCH_3})")
  else()
    message(WARNING "The Debian package needs the virtual package of Qt's private ABI, which no installed Qt package names here")
  endif()
endif()
set(CPACK_GENERATOR DEB)
include(CPack)
