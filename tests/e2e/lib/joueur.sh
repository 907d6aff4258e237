# The player's layer, sourced through harnais.sh: the game's folder, the game started, its windows
# found, and a player's moves (choose a series, propose a letter or a word, answer a box, quit).
# Defines functions only; needs lib/processus.sh and, for the moves, lib/x11.sh (xdotool).

# The game dialog as the game lays it out. Positions are in its client area (the form beneath its
# caption bar), from dialog/PendForm.ui unless said otherwise; change them with their source.
kLargeurDialogue=629      # kLargeurClient in dialog/Upend.cpp: the dialog is as wide as its client area
kHauteurClient=356        # kHauteurClient in dialog/Upend.cpp
kHauteurBarre=22          # the painted caption bar, kHauteur in controls/GradientCaption.cpp
kChoixX=318 kChoixY=51    # the series picker, MovPanel1
kBordChoix=2              # its sunken edge, TMovPanel::kLargeurBord3D: its children lie inside it
kListeX=16 kListeY=34     # the series list FileListBox1, in the picker's client area
kHauteurLigne=16          # a row of that list, TFileListBox::kHauteurLigne
kLienY=313                # the link bar Label4, across the dialog
kBoutonsY=251             # the buttons' row: btnNouveauMot, btnNouvelleSerie, Button1 (Aide), BitBtn1 (Fermer)
kFermerX=524 kFermerL=89  # BitBtn1, « Fermer »
kLettreX=404 kLettreY=28  # the letter box edtLettre
kPanneauxY=329            # the status panels Panel2, Panel3, Panel4
# Colours the game fixes (dialog/Apparence.cpp, controls/Couleurs.h, the picker's Color in the form).
kCouleurLien="255 143 32"        # kFondLien: the link bar, whatever the focus or the theme
kCouleurTitreActif="255 128 64"  # couleurs::kDebutTitre: the caption's left end while it is active
kCouleurChoix="214 214 228"      # the picker's lavender, MovPanel1's Color
kCouleurLettreActive="255 255 204"  # kLettreActive: the letter box with the focus

# Where a click chooses row ROW (from 0) of the picker's list, sorted by name: "X Y" in the client
# area, right of the row's 16-px glyph.
point_serie() {  # ROW
    echo $((kChoixX + kBordChoix + kListeX + 40)) $((kChoixY + kBordChoix + kListeY + 9 + kHauteurLigne * $1))
}

# A folder holding a copy of the program and a one-word series, Essai.pdu ("CHAT"), in DOSSIER.
preparer_dossier() {
    DOSSIER=$TRAVAIL/jeu
    mkdir -p "$DOSSIER"
    cp "$PROGRAMME" "$DOSSIER/jeu-du-pendu"
    printf 'CHAT\r\n' >"$DOSSIER/Essai.pdu"
}

# Starts the program from FOLDER (not its own), with ARGUMENTS; its pid lands in LANCE, its output in
# $TRAVAIL/sortie-N.txt (N its rank among the programs the test started).
lancer_depuis() {  # FOLDER [ARGUMENT...]
    local depart=$1 n=${#LANCES[@]}
    shift
    (cd "$depart" && exec "$DOSSIER/jeu-du-pendu" "$@") >"$TRAVAIL/sortie-$n.txt" 2>&1 &
    LANCE=$!
    LANCES+=("$LANCE")
}
lancer() { lancer_depuis "$TRAVAIL" "$@"; }  # [ARGUMENT...]

# A visible window of a process whose title matches PATTERN and which is WIDTH wide.
fenetre_du_jeu() {  # PID PATTERN WIDTH
    local w
    for w in $(xdotool search --all --onlyvisible --pid "$1" --name "$2" 2>/dev/null); do
        read -r _ _ l _ < <(geometrie "$w")
        [ "$l" = "$3" ] && { echo "$w"; return 0; }
    done
    return 1
}
# The game dialog of a process: its visible window as wide as the dialog (the background covers the
# screen).
fenetre_dialogue() { fenetre_du_jeu "$1" 'Jeu du pendu' "$kLargeurDialogue"; }  # PID
fenetre_fond() { fenetre_du_jeu "$1" '^Jeu du pendu$' "$kLargeurEcran"; }  # PID

attendre_dialogue() {  # PID [LIMIT]: the dialog's window in DIALOGUE
    local pid=$1 limite=${2:-20} debut=$SECONDS
    until DIALOGUE=$(fenetre_dialogue "$pid"); do
        vivant "$pid" || echec "le programme $pid s'est arrete avant de montrer le dialogue"
        [ $((SECONDS - debut)) -lt "$limite" ] || echec "pas de dialogue apres ${limite} s"
        sleep 0.1
    done
}

# "X Y" of the dialog's client area on the screen, below the dialog's own caption bar.
client_dialogue() {
    local dx dy dh
    read -r dx dy _ dh < <(geometrie "$DIALOGUE")
    echo "$dx" $((dy + dh - kHauteurClient))
}

# A point inside the picker, below its list: the picker's colour (kCouleurChoix) while it shows.
couleur_choix() {
    local cx cy
    read -r cx cy < <(client_dialogue)
    ecran_pixel $((cx + kChoixX + 128)) $((cy + kChoixY + 200))
}

# Answers a message box found by its title with Return (its default button).
repondre() {  # TITLE
    local titre=$1 w= debut=$SECONDS
    until w=$(xdotool search --onlyvisible --name "^$titre\$" 2>/dev/null | head -n1) && [ -n "$w" ]; do
        [ $((SECONDS - debut)) -lt 15 ] || echec "pas de boite \"$titre\""
        sleep 0.1
    done
    xdotool windowfocus --sync "$w"
    xdotool key Return
}

# The player's moves in the game dialog ($DIALOGUE, from attendre_dialogue).

# Clicks row ROW (from 0) of the series picker's list.
choisir_serie() {  # ROW
    local cx cy lx ly
    read -r cx cy < <(client_dialogue)
    read -r lx ly < <(point_serie "$1")
    xdotool mousemove $((cx + lx)) $((cy + ly)) click 1
    sleep 0.5
}

# Types one letter (an xdotool key name) into the letter box and confirms it with Return.
proposer_lettre() {  # KEY
    xdotool key "$1"
    sleep 0.1
    xdotool key Return
    sleep 0.2
}

# Proposes the letters of WORD one after the other, repeated ones included.
proposer_mot() {  # WORD
    local mot=$1 i
    for ((i = 0; i < ${#mot}; i++)); do
        proposer_lettre "${mot:i:1}"
    done
}

# Plays WORD to "BRAVO !" and closes that box; the keyboard is back with the dialog afterwards.
trouver_mot() {  # WORD
    proposer_mot "$1"
    repondre Information
    sleep 0.3
}

# Alt+F and "&Oui": the program PID ends within 10 s with exit code 0. WHEN, if given, ends the
# failure messages (" avec ...").
quitter_jeu() {  # PID [WHEN]
    local pid=$1 quand=${2:-}
    xdotool key alt+f
    repondre Confirmation
    attendre_fin "$pid" 10 || echec "le programme tourne encore apres \"&Oui\"$quand"
    [ "$FIN" = 0 ] || echec "code de sortie $FIN$quand"
}

# Names, sizes, modes and checksums of everything in the program's folder.
empreinte_dossier() {
    (cd "$DOSSIER" && find . -printf '%p %s %m %y\n' | sort && find . -type f -print0 | sort -z | xargs -0 sha256sum)
}
