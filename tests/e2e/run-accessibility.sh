#!/usr/bin/env bash
# The panel as a screen reader meets it on Windows: VelmarPanel.exe (MinGW-w64, 64-bit and
# 32-bit) runs under Wine on a private virtual X server, and the accessibility client, a
# Windows program of its own, reads and works its accessible tree from another process.
#
#   run-accessibility.sh [BUILD_DIR [RECORD_TOOL ACTIONS_TOOL]] [--keep-prefix]
#
# Each run is a panel state with the tree file the client expects and the actions it takes:
# first without a card (the not-connected panel), then with the typical card of the virtual
# card's driver (card-driver/), installed into the prefix. accessibility/typical.txt is the
# typical card's tree, the same the host tests hold the panel to; the client walks the tab
# stops, toggles Out 1/2's Mute and chooses a sync source through the tree, and what reaches
# the driver is held byte for byte to what the program on the simulated desktop writes for the
# same changes made with the pointer (accessibility/typical-steps.txt, played by
# velmar-card-actions). RECORD_TOOL and ACTIONS_TOOL are the host build's
# velmar-card-record and velmar-card-actions (by default those of build/host).
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

. "$here/e2e-lib.sh"
runner_arguments "$@"
out=${positional[0]:-$root/build/wine-accessibility}
record_tool="$root/build/host/tests/e2e/velmar-card-record"
actions_tool="$root/build/host/tests/e2e/velmar-card-actions"
[ ${#positional[@]} -ge 3 ] && record_tool=${positional[1]} actions_tool=${positional[2]}
require_tools run-accessibility x86_64-w64-mingw32-g++ x86_64-w64-mingw32-gcc wine wineserver \
    Xvfb cmake xdotool cmp "$record_tool" "$actions_tool"

mkdir -p "$out"
# Wine takes only an absolute prefix.
out=$(cd "$out" && pwd)
client="$out/AccessibilityClient.exe"
build_everything() {
    build_windows windows-x64 "$out/build" VelmarPanel &&
        build_windows windows-x86 "$out/build32" VelmarPanel &&
        build_card_driver "$out/driver" &&
        # uuid before oleacc: MinGW's liboleacc.a has a stub named IID_IAccessible.
        x86_64-w64-mingw32-g++ -std=c++17 -Wall -Wextra -Werror -O1 -I"$root" \
            "$here/accessibility/AccessibilityClient.cpp" -o "$client" -static \
            -luuid -loleacc -loleaut32 -lole32 -luser32
}
build_or_stop run-accessibility "the Windows build failed" "$out/build.log" build_everything
exe64="$out/build/app/VelmarPanel.exe"
exe32="$out/build32/app/VelmarPanel.exe"

# What the program on the simulated desktop writes for the changes the client makes.
record="$out/typical.bin"
steps="$here/accessibility/typical-steps.txt"
mkdir -p "$out/host"
if ! "$record_tool" typical "$record" ||
    ! "$actions_tool" "$record" "$steps" "$out/host" >"$out/host/steps.txt"; then
    echo "run-accessibility: the simulated desktop's records could not be made" >&2
    exit 1
fi

. "$root/tests/wine-session.sh"
wine_session_start "$out" "${keep_prefix[@]}" || exit 1
card_session "$out/driver"

# name | the panel | the client's runs, separated by '&': each its arguments, separated by ';'
# (names hold spaces), and, after a '>', the file of records the driver must receive from it
# (with a card). The client is a 64-bit program; the 32-bit panel is read across the boundary
# as a screen reader of either kind reads it. The first of a panel's client runs compares the
# whole tree; the runs with the card come after it is installed.
not_connected="--expect;$(winepath -w "$here/accessibility/not-connected.txt" 2>/dev/null);--press;Close"
runs=(
    "not connected|$exe64|$not_connected"
    "not connected, 32-bit panel|$exe32|$not_connected"
)
# Mute alone, then the source, each held to its own record from the simulated desktop.
typical="--expect;$(winepath -w "$here/accessibility/typical.txt" 2>/dev/null)"
card_clients="$typical;--tab-walk;--toggle;Out 1/2 Mute>$out/host/mute.bin"
card_clients+=" & --choose;Sync source=Word Clock;--press;Close>$out/host/word-clock.bin"
card_runs=(
    "typical card|$exe64|$card_clients"
    "typical card, 32-bit panel|$exe32|$card_clients"
)

connected_panel() {
    local id
    id=$(panel_windows | head -n1)
    [ -n "$id" ] && [ "$(xdotool getwindowname "$id")" = "Velmar Control Panel" ]
}

# client NAME ARGUMENTS: one client run against the panel on the screen; its log is kept as
# client-NAME.log.
client() {
    local arguments status=0
    IFS=';' read -r -a arguments <<<"$2"
    timeout 120 wine "$client" "${arguments[@]}" >"$out/client.log" 2>&1 || status=$?
    grep -v "X connection to" "$out/client.log" >"$out/client-$1.log"
    [ "$status" -eq 0 ] || fail "the client failed (exit $status)"
}

failed=0
# run NAME EXE CLIENTS CARD: one panel, its client runs in turn; with CARD (1) the panel must
# show the card before the first one starts, and the driver must receive exactly the host's
# records from each.
run() {
    local name=$1 exe=$2 card=$4 phases phase expected before number=0 start=$SECONDS
    local file_name
    file_name=$(echo "$name" | tr -c 'a-z0-9\n' -)
    failure=""
    if [ "$card" -eq 1 ] && ! restart_card_server; then
        echo "== run-accessibility: $name: $failure"
        failed=1
        return
    fi
    wine "$exe" >"$out/panel.log" 2>&1 &
    local panel_pid=$!
    IFS='&' read -r -a phases <<<"$3"
    if [ "$card" -eq 1 ] && ! wait_until 60 connected_panel; then
        fail "the panel did not show the card"
    else
        for phase in "${phases[@]}"; do
            number=$((number + 1))
            phase=$(echo "$phase" | sed 's/^ *//; s/ *$//')
            expected=""
            [[ "$phase" == *">"* ]] && expected=${phase##*>} phase=${phase%>*}
            before=$(writes_size)
            client "$file_name-$number" "$phase" || break
            [ -n "$expected" ] || continue
            # A record too many would have arrived by now.
            sleep 0.5
            writes_since_are "$before" "$expected" "client run $number (${phase//;/ })" || break
        done
    fi
    if [ -z "$failure" ]; then
        echo "run-accessibility: $name: passed ($((SECONDS - start)) s)"
    else
        failed=1
        echo "== run-accessibility: $name: $failure"
        cat "$out/client-$file_name-$number.log" 2>/dev/null
    fi
    wineserver -k >/dev/null 2>&1
    wait "$panel_pid" 2>/dev/null
}

for entry in "${runs[@]}"; do
    IFS='|' read -r name exe clients <<<"$entry"
    run "$name" "$exe" "$clients" 0
done

failure=""
wineserver -p
if install_card "$record"; then
    for entry in "${card_runs[@]}"; do
        IFS='|' read -r name exe clients <<<"$entry"
        run "$name" "$exe" "$clients" 1
    done
else
    echo "== run-accessibility: $failure"
    failed=1
fi

[ "$failed" -eq 0 ] && echo "run-accessibility: every run passed"
exit "$failed"
