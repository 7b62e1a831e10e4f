#!/usr/bin/env bash
# End-to-end tests of VelmarCtl.exe under Wine, 64-bit and 32-bit, each built with
# MinGW-w64: what a script sees of the console program (its output, its one-line failures
# and its exit codes).
#
#   run-ctl.sh [BUILD_DIR] [--keep-prefix]
#
# Prints one line per case and a closing count; fails when a case fails or when a program
# cannot be built or run. BUILD_DIR keeps the cross builds, the Wine prefix and each case's
# output.
#
# The cases come in two sets. Those without a card run everywhere. Those with a card need
# the virtual card driver of tests/e2e/card-driver loaded into the prefix; until a prefix
# can have it, they are reported as skipped, by name, and do not count as passed.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out="$root/build/wine-ctl"
keep_prefix=()
for arg in "$@"; do
    case "$arg" in
    --keep-prefix) keep_prefix=(--keep-prefix) ;;
    *) out="$arg" ;;
    esac
done

missing=()
for tool in x86_64-w64-mingw32-g++ i686-w64-mingw32-g++ wine wineserver Xvfb cmake; do
    command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "run-ctl: missing ${missing[*]} (./test.sh installs them as root:" \
        "g++-mingw-w64-x86-64 g++-mingw-w64-i686 wine wine64 wine32:i386 xvfb xauth)" >&2
    exit 1
fi

mkdir -p "$out"
declare -A exe
for preset in windows-x64 windows-x86; do
    log="$out/build-$preset.log"
    if ! { cmake -S "$root" --preset "$preset" -B "$out/$preset" &&
        cmake --build "$out/$preset" --target VelmarCtl -j "$(nproc 2>/dev/null || echo 2)"; } \
        >"$log" 2>&1; then
        cat "$log" >&2
        echo "run-ctl: the $preset build failed" >&2
        exit 1
    fi
    exe[$preset]="$out/$preset/ctl/VelmarCtl.exe"
done

. "$root/tests/wine-session.sh"
wine_session_start "$out" "${keep_prefix[@]}" || exit 1

# --- running the tool ----------------------------------------------------------------------

# ctl PRESET WORD...: runs the tool in the case folder; its exit code goes to code, what
# it printed to $case_dir/out and $case_dir/err with Windows line ends taken out.
code=""
case_dir=""
ctl() {
    local preset=$1
    shift
    code=0
    (cd "$case_dir" && timeout 120 wine "${exe[$preset]}" "$@" >out.raw 2>err.raw) || code=$?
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

# --- cases with the virtual card driver -----------------------------------------------------

# Whether this prefix has the virtual card driver loaded. The driver (tests/e2e/card-driver)
# is not part of the tree yet; once it is, this builds and installs it into the prefix.
card_driver_ready() {
    return 1
}

# The cases that need the driver, each run for both builds:
#   show_names_the_cards_controls   show and show --json against the driver's record
#   set_reaches_the_driver          one set of several changes arrives as exactly one write,
#                                   the expected record byte for byte
#   save_and_load_round_trip        save, change, load: the load's one write restores every
#                                   owned field; load --dry-run writes nothing
#   running_panel_shows_the_change  a running VelmarPanel.exe reads the card again after a set
driver_cases=(show_names_the_cards_controls set_reaches_the_driver save_and_load_round_trip
    running_panel_shows_the_change)

# --- the run ---------------------------------------------------------------------------------

passed=0
failed=0
skipped=0
failure=""
fail() {
    failure="$*"
    return 1
}
scenario() { # NAME FUNCTION PRESET
    failure=""
    case_dir="$out/cases/$3-$2"
    rm -rf "$case_dir"
    mkdir -p "$case_dir"
    if "$2" "$3"; then
        passed=$((passed + 1))
        echo "ok    $3: $1"
    else
        failed=$((failed + 1))
        echo "FAIL  $3: $1: ${failure:-failed}"
    fi
}

for preset in windows-x64 windows-x86; do
    scenario "--help of the program and of each subcommand" help_for_everything "$preset"
    scenario "without a card every card command ends with 3" no_card_is_exit_3 "$preset"
    scenario "a wrong command line ends with 2" usage_errors_are_exit_2 "$preset"
    scenario "a missing or damaged snapshot ends with 6" bad_files_are_exit_6 "$preset"
    if card_driver_ready; then
        for name in "${driver_cases[@]}"; do
            scenario "$name" "$name" "$preset"
        done
    else
        for name in "${driver_cases[@]}"; do
            skipped=$((skipped + 1))
            echo "skip  $preset: $name (no virtual card driver in this prefix)"
        done
    fi
done

echo "ctl e2e: $passed passed, $failed failed, $skipped skipped"
[ "$failed" -eq 0 ]
