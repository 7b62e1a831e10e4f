# What the end-to-end runners share: waiting on conditions, the program under Wine, what is
# on the screen, acting as the user, the virtual card, and the scenario count. Sourced after
# the runner has set exe (the program) and out (its build directory); a runner that counts
# its scenarios its own way defines scenario after sourcing this.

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

# --- the virtual card (card-driver/) -------------------------------------------------------

# card_driver_build DIR: the card's driver, its INF and cardctl.exe, 64-bit (a 32-bit program
# on 64-bit Windows talks to a 64-bit driver too), built into DIR; the build's output goes to
# DIR.log.
card_driver_build() {
    local lib_dir jobs
    lib_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
    jobs=$(nproc 2>/dev/null || echo 2)
    [ "$jobs" -gt 6 ] && jobs=6
    card_driver="$1"
    { cmake -S "$lib_dir/card-driver" -B "$1" \
        --toolchain "$lib_dir/../../cmake/mingw-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release &&
        cmake --build "$1" -j "$jobs"; } >"$1.log" 2>&1
}

# card_session_start: in a started Wine session, after card_driver_build. One server for the
# whole run keeps the driver, and what it was told, between the programs. The driver keeps
# its record file in card_folder, appends every record written to it to writes, and logs
# one line per request ("open", "read", "write", "read failed", ...) to requests.
card_session_start() {
    wineserver -p
    card_folder="$WINEPREFIX/drive_c/velmar-card"
    writes="$card_folder/writes.bin"
    requests="$card_folder/requests.log"
}

# cardctl ORDER...: the tests' control tool (card-driver/cardctl.c); its words go to
# cardctl.log.
cardctl() { wine "$card_driver/cardctl.exe" "$@" >>"$out/cardctl.log" 2>&1; }

writes_size() { stat -c %s "$writes" 2>/dev/null || echo 0; }
requests_count() { wc -l <"$requests" 2>/dev/null || echo 0; }
writes_beyond() { [ "$(writes_size)" -gt "$1" ]; }
# The lines the driver logged after the first SKIP ones.
requests_since() { tail -n +$(($1 + 1)) "$requests" 2>/dev/null; }
logged_since() { requests_since "$1" | grep -qx "$2"; }

# card_install RECORD: the card, starting with the record file RECORD, installed from its INF
# into the prefix and plugged; how long the install took goes to card_install_ms.
card_install_ms=""
card_install() {
    mkdir -p "$card_folder"
    cp "$1" "$card_folder/record.bin"
    # The prefix's services start with the first program after the boot; the install is
    # timed without them.
    cardctl
    local start
    start=$(date +%s%N)
    cardctl install "$(winepath -w "$card_driver/velmarcard.inf")" ||
        fail "the card could not be installed (see cardctl.log)" || return 1
    wait_until 10 logged_since 0 plug || fail "the driver did not plug the card" || return 1
    card_install_ms=$((($(date +%s%N) - start) / 1000000))
}

# same_outside_text NAME HOST_PICTURE MASK_FILE: the panel on the screen equals the host's
# picture outside the rectangles of MASK_FILE (lines "X Y WIDTH HEIGHT ..."); both pictures,
# their masked forms and the two side by side are kept in $out/pictures.
same_outside_text() {
    local panel="$out/pictures/$1-wine.png" host="$out/pictures/$1-host.png" draw=""
    local x y w h
    while read -r x y w h _; do
        [[ "$x" =~ ^[0-9]+$ ]] || continue
        draw+=" rectangle $x,$y $((x + w - 1)),$((y + h - 1))"
    done <"$3"
    mkdir -p "$out/pictures"
    import -window "$(panel_windows | head -n1)" "$panel" || return 1
    cp "$2" "$host"
    convert "$panel" -fill black -draw "$draw" "${panel%.png}-masked.png"
    convert "$host" -fill black -draw "$draw" "${host%.png}-masked.png"
    convert "$host" "$panel" +append "$out/pictures/$1-side-by-side.png"
    same_pixels "${panel%.png}-masked.png" "${host%.png}-masked.png"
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
