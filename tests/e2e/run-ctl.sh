#!/usr/bin/env bash
# End-to-end tests of VelmarCtl.exe under Wine, 64-bit and 32-bit, each built with
# MinGW-w64: what a script sees of the console program (its output, its one-line failures
# and its exit codes), and what reaches a card.
#
#   run-ctl.sh BUILD_DIR CTL_HOST RECORD_TOOL ACTIONS_TOOL [--keep-prefix]
#
# CTL_HOST, RECORD_TOOL and ACTIONS_TOOL are the host build's velmar-ctl-host,
# velmar-card-record and velmar-card-actions. Prints one line per case and a closing count;
# fails when a case fails or when a program cannot be built or run. BUILD_DIR keeps the
# cross builds, the Wine prefix, the driver's logs and each case's output (cases/), with
# what the same tool on the simulated desktop printed and wrote for the same card
# (cases/*/host/).
#
# The cases come in two sets, each run for both builds in the one prefix. Those without a
# card run first. Then the virtual card of card-driver/ is installed, its 64-bit driver
# serving the 32-bit tool as well, and every card case starts from the typical card's
# record. What the tool prints and writes to the driver is held to what the host build of
# the tool (velmar-ctl-host) prints and writes for the same words on the same record, byte
# for byte.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
if [ $# -lt 4 ]; then
    echo "usage: run-ctl.sh BUILD_DIR CTL_HOST RECORD_TOOL ACTIONS_TOOL [--keep-prefix]" >&2
    exit 2
fi
out=$1
# The host tools run in each case's folder.
ctl_host=$(realpath "$2") record_tool=$(realpath "$3") actions_tool=$(realpath "$4")

. "$here/e2e-lib.sh"
runner_arguments "${@:5}"
# Debian's wine32 brings the 32-bit loader.
require_tools run-ctl x86_64-w64-mingw32-g++ i686-w64-mingw32-g++ wine wineserver Xvfb cmake \
    xdotool xwininfo import convert compare cmp wine32

mkdir -p "$out"
# The panel comes from the same build tree as the tool: the two share all but their own
# layers, and no other runner builds in this tree.
declare -A ctl_exe panel_exe
for preset in windows-x64 windows-x86; do
    build_or_stop run-ctl "the $preset build failed" "$out/build-$preset.log" \
        build_windows "$preset" "$out/$preset" VelmarCtl VelmarPanel
    ctl_exe[$preset]="$out/$preset/ctl/VelmarCtl.exe"
    panel_exe[$preset]="$out/$preset/app/VelmarPanel.exe"
done
build_or_stop run-ctl "the card's driver could not be built" "$out/driver.log" \
    build_card_driver "$out/driver"
record="$out/typical.bin"
if ! "$record_tool" typical "$record"; then
    echo "run-ctl: no record file for the typical card" >&2
    exit 1
fi

. "$root/tests/wine-session.sh"
wine_session_start "$out" "${keep_prefix[@]}" || exit 1
card_session "$out/driver"

# --- running the tool ----------------------------------------------------------------------

# ctl PRESET WORD...: runs the tool in the case folder; its exit code goes to code, what
# it printed to $case_dir/out and $case_dir/err with Windows line ends taken out.
code=""
case_dir=""
ctl() {
    local preset=$1
    shift
    code=0
    (cd "$case_dir" && timeout 120 wine "${ctl_exe[$preset]}" "$@" >out.raw 2>err.raw) || code=$?
    tr -d '\r' <"$case_dir/out.raw" >"$case_dir/out"
    # Wine's own complaints (about the display going away, say) are not the program's.
    tr -d '\r' <"$case_dir/err.raw" | grep -v -e '^X connection to' -e '^wine: ' >"$case_dir/err"
}

# expect CODE ERR_LINE: the exit code and the whole of standard error (one line, or none
# when ERR_LINE is empty).
expect() {
    [ "$code" = "$1" ] || fail "exit code $code, expected $1; stderr: $(cat "$case_dir/err")" ||
        return 1
    if [ -z "$2" ]; then
        [ ! -s "$case_dir/err" ] || fail "stderr: $(cat "$case_dir/err")" || return 1
    else
        [ "$(cat "$case_dir/err")" = "$2" ] || fail "stderr: $(cat "$case_dir/err")" || return 1
    fi
}
expect_out_has() {
    grep -qF -- "$1" "$case_dir/out" || fail "no \"$1\" in the output" || return 1
}
expect_no_out() {
    [ ! -s "$case_dir/out" ] || fail "output: $(head -c 200 "$case_dir/out")" || return 1
}

# --- cases without a card --------------------------------------------------------------------

help_for_everything() { # PRESET
    ctl "$1" --help
    expect 0 "" && expect_out_has "Usage: VelmarCtl" && expect_out_has "Exit codes" || return 1
    local command
    for command in list show set save load; do
        ctl "$1" "$command" --help
        expect 0 "" && expect_out_has "Usage: VelmarCtl $command" || return 1
    done
}

no_card_is_exit_3() { # PRESET
    local words
    for words in "list" "show" "show --json" "save snapshot.json"; do
        # shellcheck disable=SC2086
        ctl "$1" $words
        expect 3 "VelmarCtl: no Velmar card found" && expect_no_out || return 1
    done
    ctl "$1" set Output "Out 1/2" mute on
    expect 3 "VelmarCtl: no Velmar card found" && expect_no_out
}

usage_errors_are_exit_2() { # PRESET
    ctl "$1"
    expect 2 "VelmarCtl: A subcommand is required (VelmarCtl --help shows how)" || return 1
    ctl "$1" shwo
    expect 2 'VelmarCtl: no command "shwo"; the commands are: list, show, set, save, load' ||
        return 1
    ctl "$1" show --card first
    expect 2 "VelmarCtl: Could not convert: --card = first (VelmarCtl --help shows how)" ||
        return 1
    ctl "$1" set
    expect 2 "VelmarCtl: set needs at least one change, as in: set Output \"Out 1/2\" mute on" ||
        return 1
    ctl "$1" load
    expect 2 "VelmarCtl: file is required (VelmarCtl --help shows how)"
}

# A snapshot file is read before any card is looked for, so these need none.
bad_files_are_exit_6() { # PRESET
    ctl "$1" load missing.json
    expect 6 "VelmarCtl: missing.json: cannot be read" && expect_no_out || return 1
    printf '{"format": "Velmar mixer snapshot", "version": 2}' >"$case_dir/later.json"
    ctl "$1" load later.json
    expect 6 "VelmarCtl: later.json: the snapshot is of version 2, and this program reads version 1 only" ||
        return 1
    printf '{"format": "Velmar mixer snapshot", "version": 1, "groups": {"Output": [{"channel": "A", "levels": [1' \
        >"$case_dir/cut.json"
    ctl "$1" load --dry-run cut.json
    [ "$code" = 6 ] && grep -q '^VelmarCtl: cut.json: not a snapshot: parse error' "$case_dir/err" ||
        fail "exit code $code; stderr: $(cat "$case_dir/err")"
}

# --- the same words on the simulated desktop ------------------------------------------------

# host_ctl WORD...: the host build of the tool on the host's copy of the card
# ($case_dir/host/card.bin, kept between its calls as the driver keeps its record); its exit
# code goes to host_code, what it printed to host/out and host/err, and the records it
# wrote, one after the other, to host/writes.bin.
host_code=""
host_ctl() {
    host_code=0
    rm -f "$case_dir/host/writes.bin"
    : >"$case_dir/host/writes.bin"
    (cd "$case_dir/host" && VELMAR_CARD=card.bin VELMAR_CARD_WRITES=writes.bin \
        timeout 60 "$ctl_host" "$@" >out 2>err) || host_code=$?
}

# both PRESET WORD...: the same words to the tool under Wine and on the host; what the
# driver had received before the call is kept in bytes_before and lines_before.
bytes_before=0
lines_before=0
both() {
    bytes_before=$(writes_size)
    lines_before=$(requests_count)
    ctl "$@"
    shift
    host_ctl "$@"
}

# as_on_host [NORMALIZE]: the call under Wine ended as on the host, printed the same (each
# output through the sed script NORMALIZE, when given), and the driver received what the
# host's card received: as many records, byte for byte, each logged as one write request.
as_on_host() {
    local script=${1:-} ours theirs
    [ "$code" = "$host_code" ] ||
        fail "exit code $code, on the host $host_code; stderr: $(cat "$case_dir/err")" || return 1
    cmp -s "$case_dir/err" "$case_dir/host/err" ||
        fail "stderr \"$(cat "$case_dir/err")\", on the host \"$(cat "$case_dir/host/err")\"" ||
        return 1
    ours=$(sed "$script" "$case_dir/out")
    theirs=$(sed "$script" "$case_dir/host/out")
    [ "$ours" = "$theirs" ] || {
        diff <(echo "$theirs") <(echo "$ours") >"$case_dir/out.diff"
        fail "the output differs from the host's (host < > ours): $(head -c 300 "$case_dir/out.diff")"
        return 1
    }
    local expected written records
    expected=$(stat -c %s "$case_dir/host/writes.bin")
    written=$(($(writes_size) - bytes_before))
    records=$(requests_since "$lines_before" | grep -cx write)
    [ "$written" -eq "$expected" ] && [ "$records" -eq $((expected / 3540)) ] ||
        fail "$records write requests and $written bytes reached the driver; on the host" \
            "$((expected / 3540)) records" || return 1
    [ "$expected" -eq 0 ] && return 0
    tail -c +$((bytes_before + 1)) "$writes" >"$case_dir/writes.bin"
    local differences
    differences=$(cmp -l "$case_dir/writes.bin" "$case_dir/host/writes.bin" | head -n 5 |
        tr '\n' ';')
    [ -z "$differences" ] ||
        fail "the record differs from the host's at (offset+1, ours, host's, octal):" \
            "$differences" || return 1
}

# card_is FILE: the driver's record now is FILE's, byte for byte.
card_is() {
    cardctl state "$(winepath -w "$case_dir/state.bin")" ||
        fail "the card's record could not be read (see cardctl.log)" || return 1
    cmp -s "$case_dir/state.bin" "$1" ||
        fail "the card's record differs from $(basename "$1") at:" \
            "$(cmp -l "$case_dir/state.bin" "$1" | head -n 5 | tr '\n' ';')" || return 1
}

# --- cases with the virtual card driver -----------------------------------------------------

# Every case starts from the typical card, under Wine and on the host.
fresh_card() {
    mkdir -p "$case_dir/host"
    cp "$record" "$case_dir/host/card.bin"
    cardctl record "$(winepath -w "$record")" ||
        fail "the card's record could not be set (see cardctl.log)" || return 1
}

# The device path is Wine's and the host's own; everything else is the same.
card_path=""
show_names_the_cards_controls() { # PRESET
    fresh_card || return 1
    ctl "$1" list
    expect 0 "" || return 1
    card_path=$(sed -n 's/^1  //p' "$case_dir/out")
    [ -n "$card_path" ] && [ "$(wc -l <"$case_dir/out")" -eq 1 ] ||
        fail "list printed: $(cat "$case_dir/out")" || return 1
    both "$1" show
    [ "$(head -n1 "$case_dir/out")" = "Card 1: $card_path" ] ||
        fail "show begins with \"$(head -n1 "$case_dir/out")\"" || return 1
    as_on_host '1s/^Card 1: .*/Card 1: PATH/' || return 1
    logged_since "$lines_before" read || fail "show never read the card" || return 1
    both "$1" show --json
    grep -qF "\"path\": \"${card_path//\\/\\\\}\"," "$case_dir/out" ||
        fail "no \"path\" of $card_path in the JSON" || return 1
    as_on_host 's/^  "path": .*/  "path": PATH,/'
}

# Changes of one call are one write; a call with anything wrong in it writes nothing.
set_reaches_the_driver() { # PRESET
    fresh_card || return 1
    both "$1" set Output "Out 1/2" mute on Input "In 1/2" fader 2 90 sync S/PDIF \
        input-monitor off
    expect 0 "" && as_on_host || return 1
    [ "$(stat -c %s "$case_dir/host/writes.bin")" -eq 3540 ] ||
        fail "the host wrote $(stat -c %s "$case_dir/host/writes.bin") bytes" || return 1
    card_is "$case_dir/host/card.bin" || return 1
    local wrong words
    for wrong in "Input|In 1/2|fader|2|500" "Output|Out 5/6|mute|on" "sync|AES"; do
        IFS='|' read -r -a words <<<"$wrong"
        both "$1" set Output "Out 1/2" mute off "${words[@]}"
        expect 4 "$(cat "$case_dir/host/err")" && expect_no_out && as_on_host || return 1
    done
    card_is "$case_dir/host/card.bin"
}

# A snapshot saved, everything it holds changed, and the snapshot loaded back: the card is
# the one it was, every byte.
save_and_load_round_trip() { # PRESET
    fresh_card || return 1
    both "$1" save snapshot.json
    expect 0 "" && as_on_host || return 1
    cmp -s "$case_dir/snapshot.json" "$case_dir/host/snapshot.json" ||
        fail "the snapshot differs from the host's" || return 1
    both "$1" set Output "Out 1/2" gang off Output "Out 1/2" fader 1 -200 \
        Monitor "Mix to Out 3/4" fader 3 -600 Input "In 3/4" mute off sync "Word Clock" \
        input-monitor "ASIO controlled"
    expect 0 "" && as_on_host || return 1
    both "$1" load --dry-run snapshot.json
    expect 0 "" && expect_out_has "dry run: nothing was written to the card" && as_on_host ||
        return 1
    ! logged_since "$lines_before" write || fail "the dry run wrote to the card" || return 1
    both "$1" load snapshot.json
    expect 0 "" && as_on_host || return 1
    [ "$(stat -c %s "$case_dir/host/writes.bin")" -eq 3540 ] ||
        fail "the host's load wrote $(stat -c %s "$case_dir/host/writes.bin") bytes" || return 1
    card_is "$record"
}

# The panel of the card, at the host's size for it.
panel_shown() {
    local panel x y w h
    panel=$(panel_windows | head -n1)
    [ -n "$panel" ] && [ "$(xdotool getwindowname "$panel")" = "Velmar Control Panel" ] ||
        return 1
    read -r x y w h < <(window_geometry "$panel")
    [ "${w}x${h}" = "$(sed -n 2p "$host_panel/panel.txt")" ]
}
# The panel's read of the card after the first write since line SKIP of the driver's log.
read_after_write() { requests_since "$1" | sed -n '/^write$/,$p' | grep -qx read; }

# A running VelmarPanel.exe, told by the tool, reads the card again and shows the change.
running_panel_shows_the_change() { # PRESET
    fresh_card || return 1
    exe=${panel_exe[$1]}
    start_program
    wait_until 60 panel_shown || fail "no panel with the card appeared" || return 1
    same_outside_text "$(panel_windows | head -n1)" "$1-before" "$host_panel/panel.png" \
        "$(text_mask "$here/card-text-mask.txt")" ||
        fail "before the change the panel differs from the host's" || return 1
    local lines
    lines=$(requests_count)
    both "$1" set Output "Out 1/2" mute on sync "Word Clock"
    expect 0 "" && as_on_host || return 1
    wait_until 10 read_after_write "$lines" ||
        fail "the panel did not read the card after the write; the driver logged:" \
            "$(requests_since "$lines" | tr '\n' ' ')" || return 1
    # The panel as the host's shows the card the tool left behind.
    mkdir -p "$case_dir/host/panel"
    "$actions_tool" "$case_dir/host/card.bin" /dev/null "$case_dir/host/panel" \
        >"$case_dir/host/panel/steps.txt" || fail "no host picture of the changed card" ||
        return 1
    wait_until 10 same_outside_text "$(panel_windows | head -n1)" "$1-after" \
        "$case_dir/host/panel/panel.png" "$(text_mask "$here/card-text-mask.txt")" ||
        fail "after the change the panel differs from the host's" \
            "(pictures/$1-after-wine-masked-difference.png)" || return 1
    choose_in_tray_menu 3 1 || return 1
    wait_until 15 program_ended || fail "the panel still runs after \"Exit\"" || return 1
    program_wait
    [ "$exit_code" -eq 0 ] || fail "the panel ended with $exit_code" || return 1
}

# The cases that need the driver, each run for both builds.
driver_cases=(show_names_the_cards_controls set_reaches_the_driver save_and_load_round_trip
    running_panel_shows_the_change)

# --- the run ---------------------------------------------------------------------------------

passed=0
failed=0
failure=""
fail() {
    failure="$*"
    return 1
}
scenario() { # NAME FUNCTION PRESET
    local start=$SECONDS
    failure=""
    case_dir="$out/cases/$3-$2"
    rm -rf "$case_dir"
    mkdir -p "$case_dir"
    if "$2" "$3"; then
        passed=$((passed + 1))
        echo "ok    $3: $1 ($((SECONDS - start)) s)"
    else
        failed=$((failed + 1))
        echo "FAIL  $3: $1: ${failure:-failed} ($((SECONDS - start)) s)"
        # A panel left running goes, and with the server the driver, which comes back
        # from its record file with the next program.
        if program_running; then
            stop_program
            card_session "$out/driver"
        fi
    fi
}

rm -f "$out/cardctl.log"
# A kept prefix may have the card already: it is unplugged for the cases without one.
kept_card=0
[ ${#keep_prefix[@]} -gt 0 ] && cardctl unplug && kept_card=1
for preset in windows-x64 windows-x86; do
    scenario "--help of the program and of each subcommand" help_for_everything "$preset"
    scenario "without a card every card command ends with 3" no_card_is_exit_3 "$preset"
    scenario "a wrong command line ends with 2" usage_errors_are_exit_2 "$preset"
    scenario "a missing or damaged snapshot ends with 6" bad_files_are_exit_6 "$preset"
done

if [ "$kept_card" -eq 1 ]; then
    cardctl faults none && cardctl plug || {
        echo "FAIL  the kept prefix's card could not be plugged back (see cardctl.log)"
        exit 1
    }
elif ! install_card "$record"; then
    echo "FAIL  the card could not be installed: $failure"
    exit 1
fi
host_panel="$out/host-panel"
mkdir -p "$host_panel"
if ! "$actions_tool" "$record" /dev/null "$host_panel" >"$host_panel/steps.txt"; then
    echo "run-ctl: no host picture of the typical card's panel" >&2
    exit 1
fi

for preset in windows-x64 windows-x86; do
    for name in "${driver_cases[@]}"; do
        scenario "$name" "$name" "$preset"
    done
done

echo "ctl e2e: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
