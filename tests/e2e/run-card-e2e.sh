#!/usr/bin/env bash
# End-to-end tests of VelmarPanel.exe with a card: the virtual card's kernel driver
# (card-driver/) is installed into a fresh Wine prefix, and the unmodified program, 64-bit
# or 32-bit (on 64-bit Wine, talking to the 64-bit driver as on 64-bit Windows), finds,
# reads, writes and loses it through Wine's SetupAPI, I/O manager and Plug and Play
# broadcasts. What the program writes is held byte for byte to what the same program writes
# on the simulated desktop for the same actions on the same record (velmar-card-actions),
# and its pictures to the simulated desktop's outside the text.
#
#   run-card-e2e.sh x64|x86 BUILD_DIR RECORD_TOOL ACTIONS_TOOL [--keep-prefix]
#
# RECORD_TOOL and ACTIONS_TOOL are the host build's velmar-card-record and
# velmar-card-actions. Prints one line per scenario with its time and a closing count, and
# fails when a scenario fails or the program, driver or expectations cannot be built.
# BUILD_DIR keeps the cross builds, the prefix, the driver's logs, the expectations
# (host/), and the pictures side by side (pictures/).
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
if [ $# -lt 4 ] || { [ "$1" != x64 ] && [ "$1" != x86 ]; }; then
    echo "usage: run-card-e2e.sh x64|x86 BUILD_DIR RECORD_TOOL ACTIONS_TOOL [--keep-prefix]" >&2
    exit 2
fi
arch=$1 out=$2 record_tool=$3 actions_tool=$4

. "$here/e2e-lib.sh"
runner_arguments "${@:5}"
tools=(x86_64-w64-mingw32-gcc i686-w64-mingw32-g++ wine wineserver Xvfb cmake xdotool xwininfo \
    import convert compare cmp)
# Debian's wine32 brings the 32-bit loader.
[ "$arch" = x86 ] && tools+=(wine32)
require_tools run-card-e2e "${tools[@]}"

mkdir -p "$out/host" "$out/pictures"
rm -f "$out"/pictures/*.png "$out/program.log"
exe="$out/build/app/VelmarPanel.exe"
build_everything() {
    build_windows "windows-$arch" "$out/build" VelmarPanel && build_card_driver "$out/driver"
}
build_or_stop run-card-e2e "the Windows build failed" "$out/build.log" build_everything
driver="$out/driver"

# --- what the simulated desktop does with the same card -------------------------------------

steps="$here/card-steps.txt"
fault_steps="$here/card-faults.txt"
mask_file="$here/card-text-mask.txt"
faults=(refuse-open fail-read fail-write invalid-record counts-above-limit counts-below-limit
    unterminated-names empty-ranges unknown-display-mode)
record="$out/typical.bin"
if ! "$record_tool" typical "$record" ||
    ! "$actions_tool" "$record" "$steps" "$out/host" >"$out/host/steps.txt"; then
    echo "run-card-e2e: the simulated desktop's expectations could not be made" >&2
    exit 1
fi
for fault in "${faults[@]}"; do
    mkdir -p "$out/host/$fault"
    if ! "$actions_tool" --faults "$fault" "$record" "$fault_steps" "$out/host/$fault" \
        >"$out/host/$fault/steps.txt"; then
        echo "run-card-e2e: no expectation for the fault $fault" >&2
        exit 1
    fi
done

. "$root/tests/wine-session.sh"
wine_session_start "$out" "${keep_prefix[@]}" || exit 1
card_session "$driver"

# --- the panel -------------------------------------------------------------------------------

connected_title="Velmar Control Panel"
unconnected_title="Velmar Control Panel [not connected]"
panel_window() { panel_windows | head -n1; }
panel_is() { # TITLE SIZE
    local panel x y w h
    panel=$(panel_window)
    [ -n "$panel" ] && [ "$(xdotool getwindowname "$panel")" = "$1" ] || return 1
    read -r x y w h < <(window_geometry "$panel")
    [ "${w}x${h}" = "$2" ]
}
panel_state() {
    local panel x y w h
    panel=$(panel_window)
    [ -n "$panel" ] || {
        echo "no panel"
        return
    }
    read -r x y w h < <(window_geometry "$panel")
    echo "\"$(xdotool getwindowname "$panel")\" ${w}x${h}"
}

# The host's title and client size for a folder of expectations.
host_title() { sed -n 1p "$1/panel.txt"; }
host_size() { sed -n 2p "$1/panel.txt"; }

mask_draw=$(text_mask "$mask_file")

# same_as_host NAME HOST_PICTURE: the panel on the screen equals the host's picture outside
# the text (pictures/NAME-*.png).
same_as_host() { same_outside_text "$(panel_window)" "$1" "$2" "$mask_draw"; }

# Plays one step of a steps file on the panel, as velmar-card-actions plays it.
play_step() { # FILE STEP
    local in_step=0 verb a b c d panel
    panel=$(panel_window)
    [ -n "$panel" ] || return 1
    while read -r verb a b c d; do
        case "$verb" in
        step)
            [ "$in_step" -eq 1 ] && break
            [ "$a" = "$2" ] && in_step=1
            continue
            ;;
        "" | \#*) continue ;;
        esac
        [ "$in_step" -eq 1 ] || continue
        case "$verb" in
        click) click_client "$panel" "$a" "$b" ;;
        drag)
            xdotool mousemove --window "$panel" "$a" "$b" mousedown 1 \
                mousemove --window "$panel" "$a" $(((b + d) / 2)) \
                mousemove --window "$panel" "$c" "$d" mouseup 1
            ;;
        key) xdotool key "$a" ;;
        esac
        # Each action is taken in by the time the next one comes, as on the simulated desktop.
        sleep 0.4
    done < <(sed 's/#.*//' "$1")
}

# step_writes FILE STEP EXPECTED: plays the step and holds what reached the driver to the
# simulated desktop's records for it, byte for byte.
step_writes() {
    local before expected_size
    before=$(writes_size)
    expected_size=$(stat -c %s "$3")
    play_step "$1" "$2" || fail "no panel to play \"$2\" on" || return 1
    if [ "$expected_size" -gt 0 ]; then
        wait_until 10 writes_beyond $((before + expected_size - 1)) ||
            fail "\"$2\": $(($(writes_size) - before)) bytes reached the driver," \
                "$expected_size expected" || return 1
    fi
    # Time for a record too many to arrive.
    sleep 0.5
    writes_since_are "$before" "$3" "\"$2\""
}

# --- scenarios -------------------------------------------------------------------------------

# After a failed scenario the session is stopped (and with it the driver, which starts
# afresh from its record file): the next one starts the program again.
program_with_the_card() {
    if ! program_running; then
        start_program
        wait_until 60 panel_is "$connected_title" "$(host_size "$out/host")" ||
            fail "the panel is $(panel_state)" || return 1
    fi
}

timed_scenario() { # NAME FUNCTION
    local start=$SECONDS
    scenario "$1 ($arch)" "$2"
    echo "      $(( SECONDS - start )) s"
}

install_the_card() { install_card "$record"; }

start_shows_the_card() {
    start_program
    wait_until 60 panel_is "$connected_title" "$(host_size "$out/host")" ||
        fail "the panel is $(panel_state)" || return 1
    logged_since 0 open || fail "the driver was never opened" || return 1
    same_as_host connected "$out/host/panel.png" ||
        fail "the panel differs from the simulated desktop's outside the text" \
            "(pictures/connected-wine-masked-difference.png)" || return 1
}

each_change_is_one_record() {
    program_with_the_card || return 1
    local step
    for step in $(awk '$1 == "step" && $2 != "unplugged" && $2 != "plugged-back" {print $2}' "$steps"); do
        step_writes "$steps" "$step" "$out/host/$step.bin" || return 1
        same_as_host "$step" "$out/host/$step.png" ||
            fail "after \"$step\" the panel differs from the simulated desktop's" || return 1
    done
}

unplug_and_plug_back() {
    program_with_the_card || return 1
    cardctl unplug || fail "the card could not be unplugged" || return 1
    wait_until 15 panel_is "$unconnected_title" 424x80 ||
        fail "after unplugging the panel is $(panel_state)" || return 1
    # The host's picture of the panel without a card, but for the Close button's caption.
    local shot="$out/pictures/unplugged-wine.png" host="$out/pictures/unplugged-host.png"
    local caption="rectangle 355,59 417,71"
    import -window "$(panel_window)" "$shot" && cp "$out/host/unplugged.png" "$host" &&
        convert "$shot" -fill black -draw "$caption" "${shot%.png}-masked.png" &&
        convert "$host" -fill black -draw "$caption" "${host%.png}-masked.png" &&
        convert "$host" "$shot" +append "$out/pictures/unplugged-side-by-side.png" &&
        same_pixels "${shot%.png}-masked.png" "${host%.png}-masked.png" ||
        fail "the unplugged panel differs from the host's picture" || return 1
    cardctl plug || fail "the card could not be plugged back" || return 1
    wait_until 15 panel_is "$connected_title" "$(host_size "$out/host")" ||
        fail "after plugging back the panel is $(panel_state)" || return 1
    # The card kept what the steps set, as the simulated desktop's card did.
    same_as_host plugged-back "$out/host/plugged-back.png" ||
        fail "the panel plugged back differs from the simulated desktop's" || return 1
}

# A fresh card with the fault, given to the running program by unplugging and plugging.
fault_gives_what_the_desktop_gives() { # FAULT
    program_with_the_card || return 1
    local fault=$1 expected="$out/host/$1" lines
    cardctl unplug && cardctl faults "$fault" && cardctl record "$record" ||
        fail "the card could not be prepared" || return 1
    wait_until 15 panel_is "$unconnected_title" 424x80 ||
        fail "after unplugging the panel is $(panel_state)" || return 1
    lines=$(requests_count)
    cardctl plug || fail "the card could not be plugged back" || return 1
    wait_until 15 panel_is "$(host_title "$expected")" "$(host_size "$expected")" ||
        fail "the panel is $(panel_state), the simulated desktop's" \
            "\"$(host_title "$expected")\" $(host_size "$expected")" || return 1
    # What the program asked of the card; the panel shows what it makes of the answer.
    case "$fault" in
    # The driver takes its CONTROL link away, so the open never reaches it.
    refuse-open) ! requests_since "$lines" | grep -q "^open\|^read" ||
        fail "the card was opened all the same" || return 1 ;;
    fail-read) wait_until 10 logged_since "$lines" "read failed" ||
        fail "the program never read the card" || return 1 ;;
    *) wait_until 10 logged_since "$lines" read || fail "the program never read the card" ||
        return 1 ;;
    esac
    if [ "$(host_size "$expected")" != 424x80 ]; then
        step_writes "$fault_steps" mute "$expected/mute.bin" || return 1
    fi
    if requests_since "$lines" | grep -qx "read failed" &&
        requests_since "$lines" | sed -n '/^read failed$/,$p' | grep -q "^write"; then
        fail "the program wrote to the card after a failed read" || return 1
    fi
    program_running || fail "the program ended" || return 1
    # The panel is still usable: back to a sound card, it shows it.
    cardctl unplug && cardctl faults none && cardctl record "$record" && cardctl plug ||
        fail "the card could not be restored" || return 1
    wait_until 15 panel_is "$connected_title" "$(host_size "$out/host")" ||
        fail "with the fault gone the panel is $(panel_state)" || return 1
}

faults_give_what_the_desktop_gives() {
    local fault start result=0 failures=""
    for fault in "${faults[@]}"; do
        start=$SECONDS
        failure=""
        if fault_gives_what_the_desktop_gives "$fault"; then
            echo "      $fault: as on the simulated desktop ($((SECONDS - start)) s)"
        else
            echo "      $fault: $failure"
            failures+=" $fault"
            result=1
        fi
    done
    [ $result -eq 0 ] || fail "the faults$failures"
}

exit_ends_with_0() {
    if ! program_running; then
        start_program
        wait_until 60 one_panel || fail "no panel appeared" || return 1
    fi
    choose_in_tray_menu 3 1 || return 1
    wait_until 15 program_ended || fail "the program still runs after \"Exit\"" || return 1
    program_wait
    [ "$exit_code" -eq 0 ] || fail "exit code $exit_code" || return 1
}

# Removing the device while the program has it open. Wine 8.0 asks nobody first: no
# DBT_DEVICEQUERYREMOVE reaches the program and no IRP_MN_QUERY_REMOVE_DEVICE the driver
# (which would log "query remove"), so the program's veto cannot be tried here; the device
# goes as if pulled out, and the program hears DBT_DEVNODES_CHANGED.
remove_the_card() {
    program_with_the_card || return 1
    local start lines
    lines=$(requests_count)
    start=$(date +%s%N)
    cardctl remove || fail "the card could not be removed (see cardctl.log)" || return 1
    echo "      removed in $((($(date +%s%N) - start) / 1000000)) ms"
    wait_until 15 panel_is "$unconnected_title" 424x80 ||
        fail "after removing the card the panel is $(panel_state)" || return 1
    ! logged_since "$lines" "query remove" ||
        fail "the driver was asked first: the program's veto can be tested now" || return 1
}

timed_scenario "the card is installed from its INF" install_the_card
timed_scenario "the panel shows the card as the simulated desktop does" start_shows_the_card
timed_scenario "a fader, Gang, Mute, the sync selector by keys and by list and the input-monitor selector each write one record, byte for byte the simulated desktop's" \
    each_change_is_one_record
timed_scenario "unplugged the panel is the not-connected one; plugged back it shows the card" \
    unplug_and_plug_back
timed_scenario "each driver fault gives what the simulated desktop gives" \
    faults_give_what_the_desktop_gives
timed_scenario "the card removed while the program runs leaves the not-connected panel" \
    remove_the_card
timed_scenario "\"Exit\" ends the program with 0" exit_ends_with_0
stop_program

echo "e2e card ($arch): $passed passed, $failed failed"
[ "$failed" -eq 0 ]
