#!/usr/bin/env bash
# VelmarPanel.exe under Wine at 150 per cent: the 64-bit program, built with MinGW-w64, runs
# on a private virtual X server in a prefix whose desktop is set to 144 DPI. Wine reports
# that DPI to the program and does not stretch it, so what the screen shows is the program's
# own drawing at the scale. Without a card the panel is the not-connected one: its client
# area must be 636 x 120, and its picture the simulated desktop's 150 per cent picture
# (tests/golden/panel/not-connected-150.png) pixel for pixel outside the text, which the two
# draw with different faces. Then the typical card of the virtual card's driver
# (card-driver/) is installed: the panel must be 636 x 420 and match typical-150.png outside
# the text, the 96-DPI text boxes of card-text-mask.txt at 150 per cent.
#
#   run-dpi-e2e.sh [BUILD_DIR [RECORD_TOOL]] [--keep-prefix]
#
# RECORD_TOOL is the host build's velmar-card-record (by default build/host's). BUILD_DIR
# keeps the cross builds, the prefix and the screenshots beside the host's pictures
# (pictures/).
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

. "$here/e2e-lib.sh"
runner_arguments "$@"
out=${positional[0]:-$root/build/wine-dpi}
record_tool=${positional[1]:-$root/build/host/tests/e2e/velmar-card-record}
require_tools run-dpi-e2e x86_64-w64-mingw32-g++ x86_64-w64-mingw32-gcc wine wineserver Xvfb \
    cmake xdotool xwininfo import convert compare "$record_tool"

mkdir -p "$out"
# Wine takes only an absolute prefix.
out=$(cd "$out" && pwd)
rm -rf "$out"/*.png "$out/pictures" "$out/program.log"
exe="$out/build/app/VelmarPanel.exe"
build_everything() {
    build_windows windows-x64 "$out/build" VelmarPanel && build_card_driver "$out/driver" &&
        "$record_tool" typical "$out/typical.bin"
}
build_or_stop run-dpi-e2e "the Windows build failed" "$out/build.log" build_everything
goldens="$root/tests/golden/panel"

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

card_session "$out/driver"

panel() { panel_windows | head -n1; }
panel_titled() { [ -n "$(panel)" ] && [ "$(xdotool getwindowname "$(panel)")" = "$1" ]; }
client_size() {
    local x y w h
    read -r x y w h < <(window_geometry "$(panel)")
    echo "${w}x${h}"
}

# shown_at_150 NAME TITLE SIZE GOLDEN MASK: once the panel with TITLE is up and painted, its
# client area is SIZE and its picture GOLDEN's outside MASK.
shown_at_150() {
    wait_until 60 panel_titled "$2" || fail "no panel \"$2\" appeared" || return 1
    settled_screenshot "$(panel)" "$out/pictures/$1-settled.png" ||
        fail "the panel kept changing" || return 1
    # Without a window manager the X window is the client area alone.
    [ "$(client_size)" = "$3" ] ||
        fail "the panel's client area is $(client_size) at 144 DPI, not $3" || return 1
    same_outside_text "$(panel)" "$1" "$4" "$5" ||
        fail "outside the text the screenshot differs from $4" \
            "(see $out/pictures/$1-wine-masked-difference.png)" || return 1
}

mkdir -p "$out/pictures"
# The text of the Close button (its inside, less the 2-unit bevel and focus ring) is left out
# of the comparison: the faces differ.
not_connected() {
    start_program
    shown_at_150 not-connected "Velmar Control Panel [not connected]" 636x120 \
        "$goldens/not-connected-150.png" " rectangle 534,87 630,111"
}
with_the_card() {
    # The program ends with the server, and the card is installed into a server of its own.
    stop_program
    wineserver -p
    install_card "$out/typical.bin" || return 1
    start_program
    shown_at_150 typical "Velmar Control Panel" 636x420 "$goldens/typical-150.png" \
        "$(text_mask "$here/card-text-mask.txt" 150)"
}
scenario "without a card the panel is 636 x 120 and the desktop's 150 per cent picture" \
    not_connected
scenario "with the typical card the panel is 636 x 420 and the desktop's 150 per cent picture" \
    with_the_card
stop_program
# A kept prefix is kept without the card, as the first case needs it.
[ ${#keep_prefix[@]} -gt 0 ] && cardctl remove
echo "run-dpi-e2e: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
