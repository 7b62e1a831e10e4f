#!/usr/bin/env bash
# The panel as a screen reader meets it on Windows: VelmarPanel.exe (64-bit, MinGW-w64) runs
# under Wine on a private virtual X server, and the accessibility client, a Windows program
# of its own, reads and works its accessible tree from another process.
#
#   run-accessibility.sh [BUILD_DIR] [--keep-prefix]
#
# Each run is a panel state with the tree file the client expects and the actions it takes;
# without a card under Wine the panel is the not-connected one. A run with a card adds a
# line to runs below, once a card driver is installed into the prefix before the panel
# starts: accessibility/typical.txt is the typical card's tree, the same the host tests
# hold the panel to, and the client arguments "--toggle;Out 1/2 Mute" work Mute through the
# tree.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out="$root/build/wine-accessibility"
keep_prefix=()
for arg in "$@"; do
    case "$arg" in
    --keep-prefix) keep_prefix=(--keep-prefix) ;;
    *) out="$arg" ;;
    esac
done

missing=()
for tool in x86_64-w64-mingw32-g++ wine wineserver Xvfb cmake; do
    command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "run-accessibility: missing ${missing[*]} (./test.sh installs them as root:" \
        "g++-mingw-w64-x86-64 wine wine64 xvfb xauth)" >&2
    exit 1
fi

mkdir -p "$out"
log="$out/build.log"
client="$out/AccessibilityClient.exe"
# uuid before oleacc: MinGW's liboleacc.a has a stub named IID_IAccessible.
if ! { cmake -S "$root" --preset windows-x64 -B "$out/build" &&
    cmake --build "$out/build" --target VelmarPanel -j "$(nproc 2>/dev/null || echo 2)" &&
    cmake -S "$root" --preset windows-x86 -B "$out/build32" &&
    cmake --build "$out/build32" --target VelmarPanel -j "$(nproc 2>/dev/null || echo 2)" &&
    x86_64-w64-mingw32-g++ -std=c++17 -Wall -Wextra -Werror -O1 -I"$root" \
        "$here/accessibility/AccessibilityClient.cpp" -o "$client" -static \
        -luuid -loleacc -loleaut32 -lole32 -luser32; } >"$log" 2>&1; then
    cat "$log" >&2
    echo "run-accessibility: the Windows build failed" >&2
    exit 1
fi
exe64="$out/build/app/VelmarPanel.exe"
exe32="$out/build32/app/VelmarPanel.exe"

. "$root/tests/wine-session.sh"
wine_session_start "$out" "${keep_prefix[@]}" || exit 1

# name | the panel | tree file | client arguments, separated by ';' (names hold spaces).
# The client is a 64-bit program; the 32-bit panel is read across the boundary as a screen
# reader of either kind reads it.
runs=(
    "not connected|$exe64|$here/accessibility/not-connected.txt|--press;Close"
    "not connected, 32-bit panel|$exe32|$here/accessibility/not-connected.txt|--press;Close"
)

failed=0
for run in "${runs[@]}"; do
    IFS='|' read -r name exe tree options <<<"$run"
    IFS=';' read -r -a arguments <<<"$options"
    wine "$exe" >"$out/panel.log" 2>&1 &
    panel_pid=$!
    status=0
    timeout 120 wine "$client" --expect "$(winepath -w "$tree" 2>/dev/null)" "${arguments[@]}" \
        >"$out/client.log" 2>&1 || status=$?
    if [ "$status" -eq 0 ]; then
        echo "run-accessibility: $name: passed"
    else
        failed=1
        echo "== run-accessibility: $name (exit $status)"
        grep -v "X connection to" "$out/client.log"
    fi
    wineserver -k >/dev/null 2>&1
    wait "$panel_pid" 2>/dev/null
done

[ "$failed" -eq 0 ] && echo "run-accessibility: every run passed"
exit "$failed"
