# Sourced by the scripts that play a user on an X display with xdotool. The caller sets SCRIPT_X to its own
# name, for the messages; for capture, travail (a work folder) and sortie (where the pictures go).

# The newest visible window of that exact title, once it is there (10 s at most).
fenetre() {
    local id
    for _ in $(seq 1 50); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2> /dev/null | tail -n 1 || true)
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.2
    done
    echo "$SCRIPT_X : la fenêtre « $1 » n'apparaît pas" >&2
    return 1
}
# The window of that title in front with the keyboard: activated through the window manager when there is
# one, focused directly otherwise.
devant() {
    local id
    id=$(fenetre "$1")
    xdotool windowactivate --sync "$id" 2> /dev/null || xdotool windowfocus --sync "$id"
}
# Keys to the window of that title.
touches() {
    devant "$1"
    shift
    xdotool key --delay 60 "$@"
}
# Text typed into the window of that title.
saisir() {
    devant "$1"
    xdotool type --delay 20 "$2"
}
# A click at (x, y) in the window of that title.
cliquer() {
    local id
    id=$(fenetre "$1")
    xdotool mousemove --window "$id" "$2" "$3" click 1
    sleep 0.3
}
# How far below the main window's top its controls start (the menu bar's height): they are where the
# window's fixed layout of 324 pixels puts them. Measured while the window has no status bar (before a
# country is loaded), which adds its own height below the controls.
barre() {
    local id
    id=$(fenetre "Calcul d'altitude")
    eval "$(xdotool getwindowgeometry --shell "$id")"
    echo $((HEIGHT - 324))
}
# Starts the window manager, so that frames and captions show; it is added to the caller's pids.
gestionnaire_fenetres() {
    openbox > /dev/null 2>&1 &
    pids+=($!)
    sleep 1
}
# The screen, cut to what the windows cover, as $sortie/NAME.png, the pointer out of the way in the screen's
# corner; ATTENTE_CAPTURE seconds first (0.6 unless set) for the last window to be drawn.
capture() {
    local largeur hauteur
    sleep "${ATTENTE_CAPTURE:-0.6}"
    read -r largeur hauteur < <(xdotool getdisplaygeometry)
    xdotool mousemove $((largeur - 4)) $((hauteur - 8))
    sleep 0.2
    import -window root "$travail/ecran.png"
    convert "$travail/ecran.png" -trim +repage "$sortie/$1.png"
    echo "$SCRIPT_X : $1.png"
}
