#!/usr/bin/env bash
# VelmarPanel.exe under Wine at 150 per cent: the 64-bit program, built with MinGW-w64, runs
# on a private virtual X server in a prefix whose desktop is set to 144 DPI. Wine reports
# that DPI to the program and does not stretch it, so what the screen shows is the program's
# own drawing at the scale. Without a card the panel is the not-connected one: its client
# area must be 636 x 120, and its picture the simulated desktop's 150 per cent picture
# (tests/golden/panel/not-connected-150.png) pixel for pixel outside the text, which the two
# draw with different faces.
#
#   run-dpi-e2e.sh [BUILD_DIR] [--keep-prefix]
#
# BUILD_DIR keeps the cross build, the prefix and panel-144.png, the screenshot.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out="$root/build/wine-dpi"
keep_prefix=()
for arg in "$@"; do
    case "$arg" in
    --keep-prefix) keep_prefix=(--keep-prefix) ;;
    *) out="$arg" ;;
    esac
done

missing=()
for tool in x86_64-w64-mingw32-g++ wine wineserver Xvfb cmake xdotool xwininfo import convert \
    compare; do
    command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "run-dpi-e2e: missing ${missing[*]} (./test.sh installs them as root:" \
        "g++-mingw-w64-x86-64 wine wine64 xvfb xauth xdotool x11-utils imagemagick)" >&2
    exit 1
fi

mkdir -p "$out"
rm -f "$out"/*.png "$out/program.log"
if ! { cmake -S "$root" --preset windows-x64 -B "$out/build" &&
    cmake --build "$out/build" --target VelmarPanel -j "$(nproc 2>/dev/null || echo 2)"; } \
    >"$out/build.log" 2>&1; then
    cat "$out/build.log" >&2
    echo "run-dpi-e2e: the Windows build failed" >&2
    exit 1
fi
exe="$out/build/app/VelmarPanel.exe"
golden="$root/tests/golden/panel/not-connected-150.png"

. "$root/tests/wine-session.sh"
wine_session_start "$out" "${keep_prefix[@]}" || exit 1
# A process started after the setting sees it; the server is restarted so that nothing of
# the old setting is left in it.
if ! timeout 120 wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f \
    >"$out/prefix-setup.log" 2>&1 || ! timeout 60 wineserver -k || ! timeout 60 wineserver -w; then
    cat "$out/prefix-setup.log" >&2
    echo "run-dpi-e2e: setting the prefix to 144 DPI failed" >&2
    exit 1
fi

panel() { xdotool search --onlyvisible --name '^Velmar Control Panel' 2>/dev/null | head -n1; }
wait_for_panel() {
    local deadline=$((SECONDS + 60))
    until [ -n "$(panel)" ]; do
        [ "$SECONDS" -ge "$deadline" ] && return 1
        sleep 0.1
    done
}

wine "$exe" >"$out/program.log" 2>&1 &
program=$!
failed=0
if ! wait_for_panel; then
    echo "run-dpi-e2e: no panel appeared" >&2
    failed=1
else
    id=$(panel)
    # Painted once the window is up; wait until two screenshots agree.
    previous=""
    for _ in $(seq 50); do
        import -window "$id" "$out/panel-144.png" 2>/dev/null
        current=$(md5sum <"$out/panel-144.png")
        [ "$current" = "$previous" ] && break
        previous=$current
        sleep 0.2
    done
    # Without a window manager the X window is the client area alone.
    size=$(xwininfo -id "$id" | awk '/^ *Width:/ {w = $NF} /^ *Height:/ {h = $NF} END {print w "x" h}')
    if [ "$size" = "636x120" ]; then
        echo "ok: the panel's client area is 636 x 120 at 144 DPI"
    else
        echo "FAILED: the panel's client area is $size at 144 DPI, not 636 x 120"
        failed=1
    fi
    # The text of the Close button (its inside, less the 2-unit bevel and focus ring) is
    # left out of the comparison: the faces differ.
    mask=(-fill '#c0c0c0' -draw 'rectangle 534,87 630,111')
    convert "$out/panel-144.png" "${mask[@]}" "$out/panel-144-masked.png"
    convert "$golden" "${mask[@]}" "$out/golden-masked.png"
    differing=$(compare -metric AE "$out/panel-144-masked.png" "$out/golden-masked.png" \
        "$out/panel-144-difference.png" 2>&1) || true
    if [ "$differing" = "0" ]; then
        echo "ok: outside the text the screenshot is the desktop's 150 per cent picture"
    else
        echo "FAILED: $differing pixels outside the text differ from $golden" \
            "(see $out/panel-144-difference.png)"
        failed=1
    fi
fi
wineserver -k >/dev/null 2>&1
wait "$program" 2>/dev/null
[ "$failed" -eq 0 ] && echo "run-dpi-e2e: passed" || echo "run-dpi-e2e: failed"
exit "$failed"
