#!/usr/bin/env bash
# End-to-end tests of VelmarPanel.exe: the 64-bit program, built with MinGW-w64, runs under
# Wine on a private virtual X server and is driven as a user drives it: by looking at the
# screen (ImageMagick's import), pointing, clicking and typing (xdotool). There is no card
# under Wine, so the panel is the not-connected one.
#
#   run-e2e.sh [BUILD_DIR] [--keep-prefix]
#
# Prints one line per scenario and a closing count, and fails when a scenario fails or when
# the program cannot be built or run. BUILD_DIR keeps the cross build, the Wine prefix, the
# program's output and the screenshots: panel-not-connected.png always, and the pictures of
# a failed check.
#
# Wine without a window manager, as here, draws no window frame: an X window shows the
# client area alone, and hiding a shown window takes about 2 s (ShowWindow SW_HIDE returns
# only then), so the panel leaves the screen that long after it is closed; the time limits
# allow for it.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

. "$here/e2e-lib.sh"
runner_arguments "$@"
out=${positional[0]:-$root/build/wine-e2e}
require_tools run-e2e x86_64-w64-mingw32-g++ wine wineserver Xvfb cmake xdotool xwininfo import \
    convert compare

mkdir -p "$out"
rm -f "$out"/*.png "$out/program.log"
build_or_stop run-e2e "the Windows build failed" "$out/build.log" \
    build_windows windows-x64 "$out/build" VelmarPanel
exe="$out/build/app/VelmarPanel.exe"

. "$root/tests/wine-session.sh"
wine_session_start "$out" "${keep_prefix[@]}" || exit 1

title="Velmar Control Panel [not connected]"
golden="$root/tests/golden/panel/not-connected.png"
header="$root/resources/assets/header.bmp"
icon="$root/resources/assets/velmar.ico"

# The panel's geometry in client pixels: its client size without a card, the header image
# and the close button.
client_size=424x80
header_at=(1 1)
close_button=(352 56 70 20)


# The panel's header, as the screen shows it at the panel's place, is the header image.
header_on_screen() {
    local x y w h
    read -r x y w h < <(window_geometry "$1")
    import -window root "$out/screen.png" &&
        convert "$out/screen.png" -crop "422x41+$((x + header_at[0]))+$((y + header_at[1]))" \
            +repage "$out/screen-header.png" &&
        same_pixels "$out/screen-header.png" "$header"
}

cover_shown() { xdotool search --onlyvisible --name '^e2e-cover$' >/dev/null 2>&1; }
panel_covered() { cover_shown && ! header_on_screen "$1"; }

# The notification area holds its icons side by side in square slots as high as the area.
tray_slot_picture() { # SLOT FILE
    local tray x y w h
    tray=$(tray_window) && [ -n "$tray" ] || return 1
    read -r x y w h < <(window_geometry "$tray")
    import -window "$tray" "$out/tray.png" &&
        convert "$out/tray.png" -crop "${h}x${h}+$(($1 * h))+0" +repage "$2"
}
colours() { convert "$@" -alpha off -format %c histogram:info: | awk '{print $3}' | sort -u; }
tray_icon_count() {
    local tray x y w h slot count=0
    tray=$(tray_window) && [ -n "$tray" ] || {
        echo 0
        return
    }
    read -r x y w h < <(window_geometry "$tray")
    for ((slot = 0; slot * h < w; slot++)); do
        tray_slot_picture "$slot" "$out/tray-slot.png" || break
        [ "$(colours "$out/tray-slot.png" | wc -l)" -gt 1 ] && count=$((count + 1))
    done
    echo "$count"
}
one_tray_icon() { [ "$(tray_icon_count)" -eq 1 ]; }
# The notification area draws the icon scaled to its slot, so the slot is compared by its
# colours: only those of the program's icon (on the area's white), the dark blue of the
# speaker among them.
tray_shows_program_icon() {
    tray_slot_picture 0 "$out/tray-icon.png" || return 1
    # Every drawing of the icon, each on white, side by side: the file holds one for each
    # size, and the tray shows whichever fits its slot.
    convert "$icon" -background white -alpha remove -alpha off +append "$out/icon-flat.png"
    local extra
    extra=$(comm -23 <(colours "$out/tray-icon.png") \
        <({ colours "$out/icon-flat.png"; echo "#FFFFFF"; } | sort -u))
    [ -z "$extra" ] && colours "$out/tray-icon.png" | grep -qx "#000080"
}


# Every scenario but the first one starts with the program running and its panel shown.
panel_open() {
    if ! program_running; then
        start_program
        wait_until 60 one_panel || fail "the panel did not appear" || return 1
    fi
    one_panel || fail "the program runs without its panel" || return 1
}

first_start_shows_the_panel() {
    start_program
    # The first program of a fresh prefix starts slowly.
    wait_until 60 one_panel || fail "no panel appeared" || return 1
    local panel x y w h
    panel=$(panel_windows)
    [ "$(xdotool getwindowname "$panel")" = "$title" ] ||
        fail "title \"$(xdotool getwindowname "$panel")\"" || return 1
    [ "$(program_windows)" = "$panel" ] ||
        fail "the program shows $(program_windows | wc -l) windows" || return 1
    read -r x y w h < <(window_geometry "$panel")
    [ "${w}x${h}" = "$client_size" ] || fail "client area ${w}x${h}" || return 1

    # The picture is the host's picture of the same panel but for the close button's
    # caption, which is drawn in Wine's font.
    local shot="$out/panel-not-connected.png" caption
    import -window "$panel" "$shot" || fail "no screenshot" || return 1
    caption="rectangle $((close_button[0] + 3)),$((close_button[1] + 3))"
    caption+=" $((close_button[0] + close_button[2] - 4)),$((close_button[1] + close_button[3] - 4))"
    convert "$shot" -fill black -draw "$caption" "$out/panel-masked.png"
    convert "$golden" -fill black -draw "$caption" "$out/golden-masked.png"
    same_pixels "$out/panel-masked.png" "$out/golden-masked.png" ||
        fail "the panel differs from the host's picture (see panel-masked-difference.png)" ||
        return 1

    wait_until 10 tray_shown || fail "no notification area" || return 1
    one_tray_icon || fail "$(tray_icon_count) icons in the notification area" || return 1
    tray_shows_program_icon || fail "the notification icon is not the program's" || return 1
}

second_start_brings_the_panel_forward() {
    panel_open || return 1
    local panel x y w h cover_pid second_pid start code
    panel=$(panel_windows)
    read -r x y w h < <(window_geometry "$panel")
    # Another program's window over the panel.
    convert -size $((w + 100))x$((h + 100)) xc:magenta "$out/cover.png"
    display -geometry "+$((x - 50))+$((y - 50))" -title e2e-cover "$out/cover.png" \
        >/dev/null 2>&1 &
    cover_pid=$!
    # Covered once the other window has drawn itself over the header.
    wait_until 10 panel_covered "$panel"
    local covered=$?

    start=$SECONDS
    wine "$exe" >>"$out/program.log" 2>&1 &
    second_pid=$!
    wait_until 20 pid_ended "$second_pid"
    local ended=$?
    code=0
    [ $ended -eq 0 ] && { wait "$second_pid" || code=$?; }
    local raised=1
    [ $ended -eq 0 ] && wait_until 10 header_on_screen "$panel" && raised=0
    kill "$cover_pid" 2>/dev/null
    wait "$cover_pid" 2>/dev/null
    if [ $ended -ne 0 ]; then
        kill "$second_pid" 2>/dev/null
        fail "the second start still runs after 20 s" || return 1
    fi

    [ "$code" -eq 0 ] || fail "the second start ended with exit code $code" || return 1
    [ $covered -eq 0 ] || fail "no window could be put over the panel" || return 1
    [ $raised -eq 0 ] || fail "the panel stayed behind the other window" || return 1
    [ "$(panel_windows)" = "$panel" ] || fail "the panel was not the running one" || return 1
    one_tray_icon || fail "$(tray_icon_count) icons in the notification area" || return 1
    program_running || fail "the first copy ended" || return 1
    echo "      the second start ended after $((SECONDS - start)) s"
}

close_button_closes_to_the_tray() {
    panel_open || return 1
    local panel
    panel=$(panel_windows)
    click_client "$panel" $((close_button[0] + close_button[2] / 2)) \
        $((close_button[1] + close_button[3] / 2))
    wait_until 15 no_panel || fail "the panel stayed open" || return 1
    program_running || fail "the program ended" || return 1
    one_tray_icon || fail "$(tray_icon_count) icons in the notification area" || return 1

    # "Open" (the left button shows the same menu as the right one) builds a fresh panel.
    choose_in_tray_menu 1 0 || return 1
    wait_until 15 one_panel || fail "\"Open\" showed no panel" || return 1
    [ "$(panel_windows)" != "$panel" ] || fail "\"Open\" showed the old panel" || return 1
}

escape_closes_to_the_tray() {
    panel_open || return 1
    local panel
    panel=$(panel_windows)
    # A click on an empty part of the panel makes it the active window, then Escape.
    click_client "$panel" 200 $((close_button[1] + 4))
    xdotool key Escape
    wait_until 15 no_panel || fail "the panel stayed open" || return 1
    program_running || fail "the program ended" || return 1

    # Starting the program again opens a fresh panel in the running copy.
    local second_pid code=0
    wine "$exe" >>"$out/program.log" 2>&1 &
    second_pid=$!
    wait_until 20 pid_ended "$second_pid" ||
        fail "the second start still runs after 20 s" || return 1
    wait "$second_pid" || code=$?
    [ "$code" -eq 0 ] || fail "the second start ended with exit code $code" || return 1
    wait_until 15 one_panel || fail "no panel after starting again" || return 1
    [ "$(panel_windows)" != "$panel" ] || fail "the old panel came back" || return 1
    one_tray_icon || fail "$(tray_icon_count) icons in the notification area" || return 1
}

exit_with_the_panel_open() {
    panel_open || return 1
    choose_in_tray_menu 3 1 || return 1
    wait_until 15 program_ended || fail "the program still runs after \"Exit\"" || return 1
    program_wait
    [ "$exit_code" -eq 0 ] || fail "exit code $exit_code" || return 1
    wait_until 15 no_panel || fail "the panel stayed on the screen" || return 1
    wait_until 10 tray_gone || fail "the icon stayed in the notification area" || return 1
}

exit_from_the_tray() {
    panel_open || return 1
    click_client "$(panel_windows)" $((close_button[0] + close_button[2] / 2)) \
        $((close_button[1] + close_button[3] / 2))
    wait_until 15 no_panel || fail "the panel stayed open" || return 1
    choose_in_tray_menu 3 1 || return 1
    wait_until 15 program_ended || fail "the program still runs after \"Exit\"" || return 1
    program_wait
    [ "$exit_code" -eq 0 ] || fail "exit code $exit_code" || return 1
    wait_until 10 tray_gone || fail "the icon stayed in the notification area" || return 1
}

scenario "first start shows the not-connected panel by itself, and the icon" \
    first_start_shows_the_panel
scenario "a second start ends with 0 and brings the running panel forward" \
    second_start_brings_the_panel_forward
scenario "the close button closes the panel to the tray; \"Open\" opens a fresh one" \
    close_button_closes_to_the_tray
scenario "Escape closes the panel to the tray; starting again opens a fresh one" \
    escape_closes_to_the_tray
scenario "\"Exit\" with the panel open ends the program with 0" exit_with_the_panel_open
scenario "\"Exit\" from the tray alone ends the program with 0" exit_from_the_tray
stop_program

echo "e2e: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
