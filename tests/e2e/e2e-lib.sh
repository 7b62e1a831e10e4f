# What the end-to-end runners share: waiting on conditions, the program under Wine, what is
# on the screen, acting as the user, and the scenario count. Sourced after the runner has
# set exe (the program) and out (its build directory).

# --- waiting, without bare sleeps: poll a condition up to a time limit ---------------------

# wait_until SECONDS COMMAND...: true as soon as COMMAND succeeds, false after SECONDS.
wait_until() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -ge "$deadline" ] && return 1
        sleep 0.1
    done
}

# --- the program ---------------------------------------------------------------------------

program_pid=""
start_program() {
    wine "$exe" >>"$out/program.log" 2>&1 &
    program_pid=$!
}
program_running() { [ -n "$program_pid" ] && kill -0 "$program_pid" 2>/dev/null; }
program_ended() { ! program_running; }
pid_ended() { ! kill -0 "$1" 2>/dev/null; }
# Waits for the program that ended and keeps its exit code in exit_code.
exit_code=""
program_wait() {
    exit_code=0
    wait "$program_pid" || exit_code=$?
    program_pid=""
}
stop_program() {
    if program_running; then
        wineserver -k >/dev/null 2>&1
        wait "$program_pid" 2>/dev/null
    fi
    program_pid=""
}

# --- what is on the screen -----------------------------------------------------------------

panel_windows() { xdotool search --onlyvisible --name '^Velmar Control Panel' 2>/dev/null; }
one_panel() { [ "$(panel_windows | wc -l)" -eq 1 ]; }
no_panel() { [ -z "$(panel_windows)" ]; }
program_windows() { xdotool search --onlyvisible --class '^velmarpanel\.exe$' 2>/dev/null; }
tray_window() { xdotool search --onlyvisible --name '^Wine System Tray$' 2>/dev/null | head -n1; }
tray_shown() { [ -n "$(tray_window)" ]; }
tray_gone() { [ -z "$(tray_window)" ]; }


# window_geometry ID: "X Y WIDTH HEIGHT" on the screen.
window_geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
        /^ *Width:/ {w = $NF} /^ *Height:/ {h = $NF} END {print x, y, w, h}'
}

# A popup menu of the program: one of its shown windows without a title.
popup_menu() {
    local id
    for id in $(program_windows); do
        [ -z "$(xdotool getwindowname "$id")" ] && echo "$id" && return 0
    done
    return 1
}
menu_shown() { popup_menu >/dev/null; }
menu_gone() { ! menu_shown; }

# same_pixels A B: true when the two pictures have no pixel that differs; writes the
# difference picture next to A otherwise.
same_pixels() {
    local differing
    differing=$(compare -metric AE "$1" "$2" "${1%.png}-difference.png" 2>&1) || true
    [ "$differing" = "0" ] && rm -f "${1%.png}-difference.png"
    [ "$differing" = "0" ]
}


# --- acting as the user --------------------------------------------------------------------

click_client() { xdotool mousemove --window "$1" "$2" "$3" click "${4:-1}"; }

# choose_in_tray_menu BUTTON ITEM: presses BUTTON on the program's icon and clicks item ITEM
# (0 "Open", 1 "Exit") of the menu that appears at the pointer.
choose_in_tray_menu() {
    local tray menu x y w h
    tray=$(tray_window)
    [ -n "$tray" ] || fail "no notification area on the screen" || return 1
    read -r x y w h < <(window_geometry "$tray")
    click_client "$tray" $((h / 2)) $((h / 2)) "$1"
    wait_until 10 menu_shown || fail "no menu after button $1 on the icon" || return 1
    menu=$(popup_menu)
    read -r x y w h < <(window_geometry "$menu")
    click_client "$menu" $((w / 2)) $((h * (2 * $2 + 1) / 4))
    wait_until 10 menu_gone || fail "the menu stayed open after the click" || return 1
}

# --- scenarios -----------------------------------------------------------------------------

passed=0
failed=0
failure=""
scenario() { # NAME FUNCTION
    failure=""
    if "$2"; then
        passed=$((passed + 1))
        echo "ok    $1"
    else
        failed=$((failed + 1))
        echo "FAIL  $1: ${failure:-failed}"
        # The next scenario starts from a known state: no program running.
        stop_program
    fi
}
# Records the reason of a failed step for the scenario's line.
fail() {
    failure="$*"
    return 1
}
