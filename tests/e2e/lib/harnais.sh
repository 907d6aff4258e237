# The end-to-end harness, sourced by each script: its layers, and commencer. Sourcing it only defines
# functions and constants; the test starts with commencer.
#   lib/processus.sh  the test's folder and clean-up, echec, sauter, waits, a session bus, a sound server
#   lib/x11.sh        Xvfb, an X11 window manager, windows measured, the screen read (photo)
#   lib/wayland.sh    weston, sway, KWin and mutter, one starter each; WAYLAND_DEBUG logs read
#   lib/joueur.sh     the dialog's geometry, the game started and found, the player's moves
_HARNAIS=$(dirname "${BASH_SOURCE[0]}")
source "$_HARNAIS/processus.sh"
source "$_HARNAIS/x11.sh"
source "$_HARNAIS/wayland.sh"
source "$_HARNAIS/joueur.sh"

# Starts the test NAME with the arguments CMake's pendu_add_e2e gives every script: the game, the
# screen reading tool, the sources. Its folder is TRAVAIL (removed at exit), the game's copy goes to
# DOSSIER (preparer_dossier). A script's own arguments follow, from $4.
commencer() {  # NAME PROGRAMME OUTIL_ECRAN DOSSIER_SOURCES
    NOM_TEST=$1
    PROGRAMME=$2
    OUTIL_ECRAN=${3:-}
    SOURCES=${4:-}
    preparer_travail "$NOM_TEST"
    DOSSIER=$TRAVAIL/jeu
}
