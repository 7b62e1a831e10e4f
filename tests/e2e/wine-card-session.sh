#!/usr/bin/env bash
# The real 64-bit VelmarPanel.exe under Wine with the virtual card (card-driver/), for a
# person to try: ./run.sh --wine runs this.
#
#   wine-card-session.sh BUILD_DIR RECORD_TOOL
#
# With a display (DISPLAY set) the program runs there, with a typical card, until it is
# ended from its tray menu; the card can be unplugged, plugged and given faults meanwhile
# with the control tool, as printed. Without one, it plays the steps of the card tests
# (card-steps.txt) on a virtual display, then unplugs and plugs the card and ends the
# program, and writes a picture of the panel after each step with a page that shows them
# (BUILD_DIR/session/index.html). The prefix (BUILD_DIR/prefix) is kept between runs and made
# anew when the Wine installation changes.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=$1 record_tool=$2
mkdir -p "$out/session"
. "$here/e2e-lib.sh"

echo "run.sh: building the 64-bit program and the virtual card's driver ($out)"
build_everything() {
    build_windows windows-x64 "$out/build" VelmarPanel && build_card_driver "$out/driver" &&
        "$record_tool" typical "$out/typical.bin"
}
build_or_stop run.sh "the build failed" "$out/build.log" build_everything
exe="$out/build/app/VelmarPanel.exe"
cardctl_exe="$out/driver/cardctl.exe"

export WINEPREFIX="$out/prefix" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset WINESERVER
# A prefix made by another Wine installation fails for every program.
stamp="$(wine --version 2>/dev/null) $(dpkg-query -W -f='${Version}' wine32:i386 2>/dev/null)"
if [ ! -f "$WINEPREFIX/system.reg" ] || [ "$(cat "$out/prefix.stamp" 2>/dev/null)" != "$stamp" ]; then
    rm -rf "$WINEPREFIX"
fi

virtual_display=0
xvfb_pid=""
stop() {
    wineserver -k >/dev/null 2>&1
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
}
trap stop EXIT
if [ -z "${DISPLAY:-}" ]; then
    virtual_display=1
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$out/display" >"$out/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do [ -s "$out/display" ] && break; sleep 0.1; done
    export DISPLAY=":$(head -n1 "$out/display")"
fi

if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "run.sh: making a Wine prefix (about half a minute)"
    wineboot -i >"$out/wineboot.log" 2>&1 && wineserver -w
    echo "$stamp" >"$out/prefix.stamp"
fi
wineserver -p
card_folder="$WINEPREFIX/drive_c/velmar-card"
cardctl() { wine "$cardctl_exe" "$@"; }
if ! cardctl faults none 2>/dev/null; then
    mkdir -p "$card_folder"
    cp "$out/typical.bin" "$card_folder/record.bin"
    cardctl install "$(winepath -w "$out/driver/velmarcard.inf")" || exit 1
fi
cardctl record "$(winepath -w "$out/typical.bin")" && cardctl plug
rm -f "$card_folder/writes.bin" "$card_folder/requests.log"

if [ "$virtual_display" -eq 0 ]; then
    echo "run.sh: VelmarPanel.exe runs with a virtual typical card; end it from its tray menu."
    echo "  The card, meanwhile (in another terminal):"
    echo "    WINEPREFIX=$WINEPREFIX wine $cardctl_exe unplug|plug|faults fail-write|faults none"
    echo "  Records written to it: $card_folder/writes.bin; its requests: $card_folder/requests.log"
    wine "$exe"
    exit $?
fi

# --- no display: the card tests' steps, with a picture after each ---------------------------

panel() { xdotool search --onlyvisible --name '^Velmar Control Panel' 2>/dev/null | head -n1; }
titled() { [ -n "$(panel)" ] && [ "$(xdotool getwindowname "$(panel)")" = "$1" ]; }
page="$out/session/index.html"
rm -f "$out"/session/*.png
echo "<html><body><h1>Velmar Control Panel under Wine, with the virtual card</h1>" >"$page"
number=0
picture() { # WHAT
    number=$((number + 1))
    local name
    name=$(printf 'step-%02d.png' "$number")
    import -window "$(panel)" "$out/session/$name"
    echo "$number. $1: \"$(xdotool getwindowname "$(panel)")\""
    echo "<h2>$number. $1</h2><img src=\"$name\">" >>"$page"
}

rm -f "$out/program.log"
start_program
wait_until 60 titled "Velmar Control Panel" || {
    echo "run.sh: the panel did not show the card" >&2
    exit 1
}
picture "the program starts and shows the card"
while read -r verb a b c d; do
    case "$verb" in
    step) [ "$a" = unplugged ] && break
        [ -n "${current:-}" ] && picture "$current"
        current=$a ;;
    click) xdotool mousemove --window "$(panel)" "$a" "$b" click 1 ;;
    drag) xdotool mousemove --window "$(panel)" "$a" "$b" mousedown 1 \
        mousemove --window "$(panel)" "$c" "$d" mouseup 1 ;;
    key) xdotool key "$a" ;;
    esac
    sleep 0.4
done < <(sed 's/#.*//' "$here/card-steps.txt")
picture "$current"
cardctl unplug
wait_until 15 titled "Velmar Control Panel [not connected]"
picture "the card is unplugged"
cardctl plug
wait_until 15 titled "Velmar Control Panel"
picture "the card is plugged back in"
echo "</body></html>" >>"$page"
exit_code=1
choose_in_tray_menu 3 1 && wait_until 15 program_ended && program_wait
echo "\"Exit\" from the tray menu: the program ends with exit code $exit_code"
echo "Records the card received: $(($(stat -c %s "$card_folder/writes.bin") / 3540))" \
    "($card_folder/writes.bin)"
echo "Pictures of every step, and a page that shows them: $page"
stop_program
exit "$exit_code"
