# What the game's own Wayland requests and the end-to-end clients build with: wayland-scanner,
# wayland-client and Debian's protocol descriptions (wayland-protocols, PENDU_WAYLAND_PROTOCOLS).
if(UNIX AND NOT APPLE)
  find_package(PkgConfig)
  find_program(PENDU_WAYLAND_SCANNER wayland-scanner)
  if(PkgConfig_FOUND)
    pkg_check_modules(PENDU_WAYLAND_CLIENT IMPORTED_TARGET GLOBAL wayland-client)
    pkg_get_variable(PENDU_WAYLAND_PROTOCOLS wayland-protocols pkgdatadir)
  endif()
  if(PENDU_WAYLAND_SCANNER)
    enable_language(C)
  endif()
endif()

# pendu_wayland_protocole(TARGET XML): the client code wayland-scanner makes from the protocol
# description XML, compiled into TARGET, which includes it as NAME-client-protocol.h (NAME: XML's file
# name without ".xml").
function(pendu_wayland_protocole cible xml)
  get_filename_component(nom ${xml} NAME_WLE)
  set(dossier ${CMAKE_CURRENT_BINARY_DIR}/protocoles)
  set(genere ${dossier}/${nom})
  add_custom_command(OUTPUT ${genere}-client-protocol.h ${genere}-protocol.c
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dossier}
    COMMAND ${PENDU_WAYLAND_SCANNER} client-header ${xml} ${genere}-client-protocol.h
    COMMAND ${PENDU_WAYLAND_SCANNER} private-code ${xml} ${genere}-protocol.c
    DEPENDS ${xml} VERBATIM)
  target_sources(${cible} PRIVATE ${genere}-client-protocol.h ${genere}-protocol.c)
  target_include_directories(${cible} PRIVATE ${dossier})
endfunction()
