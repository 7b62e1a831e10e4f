# What the end-to-end runners share: waiting on conditions, the program under Wine, what is
# on the screen, acting as the user, the scenario count, the virtual card (its driver's
# build, install, server and the records it received) and pictures compared outside the
# text. Sourced once the runner has set root (the checkout); the functions read exe (the
# program) and out (its build directory) when they run.

# --- what the runner needs -----------------------------------------------------------------

# require_tools WHO TOOL...: stops the runner, naming what is missing, unless every TOOL is on
# the PATH ("wine32" stands for Debian's 32-bit loader, a package of the i386 architecture).
require_tools() {
    local who=$1 tool missing=()
    shift
    for tool in "$@"; do
        case "$tool" in
        wine32) [ -e /usr/lib/wine/wine ] || missing+=("wine32:i386") ;;
        *) command -v "$tool" >/dev/null 2>&1 || missing+=("$tool") ;;
        esac
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "$who: missing ${missing[*]} (./test.sh installs them as root)" >&2
    exit 1
}

# runner_arguments ARG...: --keep-prefix, wherever it stands, into keep_prefix (to hand on to
# wine_session_start); the other arguments in their order into positional.
runner_arguments() {
    local arg
    keep_prefix=()
    positional=()
    for arg in "$@"; do
        case "$arg" in
        --keep-prefix) keep_prefix=(--keep-prefix) ;;
        *) positional+=("$arg") ;;
        esac
    done
}

# --- building what runs under Wine ---------------------------------------------------------

# The cross builds take six cores at the most: the Wine runs beside them need the rest.
cross_jobs=$(nproc 2>/dev/null || echo 2)
[ "$cross_jobs" -gt 6 ] && cross_jobs=6

# build_windows PRESET DIR TARGET...: the TARGETs of the checkout, cross-built with the CMake
# PRESET into DIR.
build_windows() {
    cmake -S "$root" --preset "$1" -B "$2" && cmake --build "$2" --target "${@:3}" -j "$cross_jobs"
}

# build_or_stop WHO WHAT LOG COMMAND...: runs COMMAND with its output in LOG; when it fails,
# shows LOG and stops the runner with "WHO: WHAT".
build_or_stop() {
    local who=$1 what=$2 log=$3
    shift 3
    "$@" >"$log" 2>&1 && return 0
    cat "$log" >&2
    echo "$who: $what" >&2
    exit 1
}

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

# --- the virtual card (card-driver/) -----------------------------------------------------------

# build_card_driver DIR: the driver, its INF and cardctl.exe, built into DIR.
build_card_driver() {
    cmake -S "$root/tests/e2e/card-driver" -B "$1" --toolchain "$root/cmake/mingw-x86_64.cmake" \
        -DCMAKE_BUILD_TYPE=Release && cmake --build "$1" -j "$cross_jobs"
}

# card_session DRIVER_DIR: after wine_session_start. One server for the whole run keeps the
# driver, and what it was told, between the steps; the driver keeps its files in the card's
# folder.
card_driver=""
card_session() {
    card_driver=$1
    wineserver -p
    card_folder="$WINEPREFIX/drive_c/velmar-card"
    writes="$card_folder/writes.bin"
    requests="$card_folder/requests.log"
}
cardctl() { wine "$card_driver/cardctl.exe" "$@" >>"$out/cardctl.log" 2>&1; }

writes_size() { stat -c %s "$writes" 2>/dev/null || echo 0; }
requests_count() { wc -l 2>/dev/null <"$requests" || echo 0; }
writes_beyond() { [ "$(writes_size)" -gt "$1" ]; }
# The lines the driver logged after the first SKIP ones.
requests_since() { tail -n +$(($1 + 1)) "$requests" 2>/dev/null; }
logged_since() { requests_since "$1" | grep -qx "$2"; }

# install_card RECORD: the card, holding RECORD (a record file), installed from the driver's
# INF; prints how long the install took.
install_card() {
    mkdir -p "$card_folder"
    cp "$1" "$card_folder/record.bin"
    # The prefix's services start with the first program after the boot; the install is
    # timed without them.
    cardctl
    local start lines
    lines=$(requests_count)
    start=$(date +%s%N)
    cardctl install "$(winepath -w "$card_driver/velmarcard.inf")" ||
        fail "the card could not be installed (see cardctl.log)" || return 1
    wait_until 10 logged_since "$lines" plug || fail "the driver did not plug the card" || return 1
    echo "      installed in $((($(date +%s%N) - start) / 1000000)) ms"
}

# restart_card_server: a fresh server, and with it a fresh driver that has read its record
# file again and plugged the card, before any program looks for it.
restart_card_server() {
    local lines
    lines=$(requests_count)
    wineserver -k >/dev/null 2>&1
    wineserver -w
    wineserver -p
    cardctl
    wait_until 30 logged_since "$lines" plug || fail "the driver did not plug the card" || return 1
}

# writes_since_are BEFORE EXPECTED WHAT: the bytes the driver received after the first BEFORE
# are EXPECTED's, a whole number of records byte for byte.
writes_since_are() {
    local now expected_size differences
    now=$(writes_size)
    expected_size=$(stat -c %s "$2")
    [ $((now - $1)) -eq "$expected_size" ] ||
        fail "$3: $(((now - $1) / 3540)) records reached the driver" \
            "($((now - $1)) bytes), $((expected_size / 3540)) expected" || return 1
    [ "$expected_size" -eq 0 ] && return 0
    differences=$(tail -c +$(($1 + 1)) "$writes" | cmp -l - "$2" | head -n 5 | tr '\n' ';')
    [ -z "$differences" ] ||
        fail "$3: the record differs from the simulated desktop's at (offset+1, ours," \
            "host's, octal): $differences" || return 1
}

# --- pictures outside the text -----------------------------------------------------------------

# text_mask FILE [PERCENT]: ImageMagick drawing primitives that cover the boxes of a text-mask
# file (x y width height in the layout's 96-DPI pixels, one a line) at PERCENT of that size,
# each widened to whole device pixels.
text_mask() {
    local scale=${2:-100} x y w h
    while read -r x y w h _; do
        [[ "$x" =~ ^[0-9]+$ ]] || continue
        printf ' rectangle %d,%d %d,%d' $((x * scale / 100)) $((y * scale / 100)) \
            $((((x + w) * scale + 99) / 100 - 1)) $((((y + h) * scale + 99) / 100 - 1))
    done <"$1"
}

# same_outside_text WINDOW NAME HOST_PICTURE MASK: the window on the screen equals the host's
# picture outside MASK (text_mask's primitives); both pictures, their masked forms and the
# two side by side are kept in $out/pictures as NAME-*.png.
same_outside_text() {
    local panel="$out/pictures/$2-wine.png" host="$out/pictures/$2-host.png"
    mkdir -p "$out/pictures"
    import -window "$1" "$panel" || return 1
    cp "$3" "$host"
    convert "$panel" -fill black -draw "$4" "${panel%.png}-masked.png"
    convert "$host" -fill black -draw "$4" "${host%.png}-masked.png"
    convert "$host" "$panel" +append "$out/pictures/$2-side-by-side.png"
    same_pixels "${panel%.png}-masked.png" "${host%.png}-masked.png"
}

# settled_screenshot WINDOW FILE: a picture of the window once two in a row agree (it is
# painted a moment after it is shown).
settled_screenshot() {
    local previous="" current _
    for _ in $(seq 50); do
        import -window "$1" "$2" 2>/dev/null
        current=$(md5sum <"$2")
        [ "$current" = "$previous" ] && return 0
        previous=$current
        sleep 0.2
    done
    return 1
}
