#!/usr/bin/env bash
# End-to-end tests of the Windows Installer packages under Wine: Wine's msiexec installs,
# upgrades and removes the packages of a release in one fresh prefix, one step after the
# other, and the installed program is started as Windows starts it at sign-in.
#
#   run-installer-e2e.sh DIST BUILD OUT
#
# DIST is a release folder (scripts/release.sh) and BUILD the 64-bit build tree it was made
# in, for the packages of other versions; OUT keeps the prefix, msiexec's logs
# (msiexec-*.log), the program's output and the packages made for the upgrade cases.
# Prints one line per scenario and a closing count; each scenario needs the ones before.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
dist=$(cd "${1:?release folder}" && pwd)
build=$(cd "${2:?build tree of the release}" && pwd)
out=${3:?output folder}
mkdir -p "$out"
out=$(cd "$out" && pwd)

. "$here/../e2e-lib.sh"
require_tools "installer e2e" wine wineserver Xvfb xdotool xwininfo import convert cmake unzip \
    msiinfo

package=$(ls "$dist"/VelmarPanel-*-x64.msi 2>/dev/null | head -n1)
[ -n "$package" ] || { echo "installer e2e: no x64 package in $dist" >&2; exit 1; }
version=$(basename "$package" | sed 's/^VelmarPanel-\(.*\)-x64\.msi$/\1/')
package32=$dist/VelmarPanel-$version-x86.msi

# The versions around this one, packaged from the same program: the newer one replaces it,
# the older one is refused.
IFS=. read -r major minor patch <<<"$version"
newer=$major.$minor.$((patch + 1))
if [ "$patch" -gt 0 ]; then older=$major.$minor.$((patch - 1))
elif [ "$minor" -gt 0 ]; then older=$major.$((minor - 1)).0
else older=$((major - 1)).0.0; fi
rm -rf "$out/program" && mkdir -p "$out/program"
(cd "$out/program" && unzip -q "$dist/VelmarPanel-$version-x64.zip") || exit 1
for v in "$newer" "$older"; do
    cmake -DPROGRAM="$out/program/VelmarPanel.exe" -DCTL_PROGRAM="$out/program/VelmarCtl.exe" \
        -DBUILD_DIR="$build" -DVERSION="$v" \
        -DOUT="$out/VelmarPanel-$v-x64.msi" -DSOURCE_DIR="$root" \
        -P "$root/installer/BuildPackage.cmake" >"$out/package-$v.log" 2>&1 ||
        { cat "$out/package-$v.log" >&2; exit 1; }
done

. "$root/tests/wine-session.sh"
wine_session_start "$out" || exit 1

run_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Run'
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
value_name="Velmar Control Panel"
drive=$WINEPREFIX/drive_c
program_dir="$drive/Program Files/Velmar Control Panel"
program_dir32="$drive/Program Files (x86)/Velmar Control Panel"
# Wine puts a per-machine package's shortcut into the installing user's Start menu; Windows
# puts it into the common one. Either place counts.
shortcuts() {
    find "$drive/ProgramData/Microsoft/Windows/Start Menu" \
        "$drive"/users/*/AppData/Roaming/Microsoft/Windows/Start\ Menu \
        -iname 'Velmar Control Panel.lnk' 2>/dev/null
}

# --- Windows Installer and the registry ----------------------------------------------------

msiexec_code=""
msiexec_run() { # NAME ARGUMENTS...: keeps the exit code in msiexec_code and a log
    local name=$1
    shift
    msiexec_code=0
    timeout 120 wine msiexec "$@" /qn /l*v "$out/msiexec-$name.log" >>"$out/wine.log" 2>&1 ||
        msiexec_code=$?
}
# A value of a key in the registry view of the build (64-bit or 32-bit), empty when absent.
reg_value() { # KEY NAME [64|32]
    wine reg query "$1" /v "$2" "/reg:${3:-64}" 2>/dev/null | tr -d '\r' |
        awk -v name="$2" 'index($0, "    " name "    ") == 1 {
            sub("^    " name "    [A-Z_]+    ", ""); print }'
}
run_value() { reg_value "$run_key" "$value_name" "${1:-64}"; }
# The products of the package's upgrade code as Programs and Features lists them:
# "version" lines, one per entry named Velmar Control Panel.
listed_versions() { # [64|32]
    local key
    for key in $(wine reg query "$uninstall_key" "/reg:${1:-64}" 2>/dev/null | tr -d '\r' |
        grep -o '{[0-9A-F-]*}$'); do
        [ "$(reg_value "$uninstall_key\\$key" DisplayName "${1:-64}")" = "$value_name" ] &&
            reg_value "$uninstall_key\\$key" DisplayVersion "${1:-64}"
    done
}
product_key() { # the Uninstall key of the installed 64-bit product
    local key
    for key in $(wine reg query "$uninstall_key" /reg:64 2>/dev/null | tr -d '\r' |
        grep -o '{[0-9A-F-]*}$'); do
        [ "$(reg_value "$uninstall_key\\$key" DisplayName)" = "$value_name" ] &&
            echo "$key" && return 0
    done
    return 1
}

# --- the program ---------------------------------------------------------------------------

program_pid=""
# Starts the command of the Run value as Windows does at sign-in: the program's path in
# quotes, then its arguments.
start_from_run_value() { # [64|32]
    local command path arguments
    command=$(run_value "${1:-64}")
    [[ $command =~ ^\"([^\"]+)\"\ *(.*)$ ]] || { echo "      Run value: $command"; return 1; }
    path=${BASH_REMATCH[1]}
    arguments=${BASH_REMATCH[2]}
    # shellcheck disable=SC2086 # the arguments are words
    wine "$path" $arguments >>"$out/program.log" 2>&1 &
    program_pid=$!
}
# Copies of the program in this prefix, whoever started them: Wine shows a program's
# processes under its Windows path, and other tests may run theirs beside these.
copies_running() {
    local pid count=0
    for pid in $(pgrep -f '^[A-Z]:\\.*\\VelmarPanel\.exe'); do
        tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" &&
            count=$((count + 1))
    done
    echo "$count"
}

colours() { convert "$@" -alpha off -format %c histogram:info: | awk '{print $3}' | sort -u; }
# The notification area shows the program's icon in its first slot: only the icon's colours
# on the area's white, the dark blue of the speaker among them.
tray_shows_program_icon() {
    local tray h extra
    tray=$(tray_window) && [ -n "$tray" ] || return 1
    h=$(xwininfo -id "$tray" | awk '/^ *Height:/ {print $NF}')
    import -window "$tray" "$out/tray.png" &&
        convert "$out/tray.png" -crop "${h}x${h}+0+0" +repage "$out/tray-icon.png" || return 1
    # Every drawing of the icon, each on white, side by side: the file holds one for each
    # size, and the tray shows whichever fits its slot.
    convert "$root/resources/assets/velmar.ico" -background white -alpha remove -alpha off \
        +append "$out/icon-flat.png"
    extra=$(comm -23 <(colours "$out/tray-icon.png") \
        <({ colours "$out/icon-flat.png"; echo "#FFFFFF"; } | sort -u))
    [ -z "$extra" ] && colours "$out/tray-icon.png" | grep -qx "#000080"
}

# --- the command-line program -------------------------------------------------------------

ctl_output=""
ctl_code=""
ctl_run() { # WINDOWS_FOLDER ARGUMENTS...: keeps standard output and error and the exit code
    local folder=$1
    shift
    ctl_code=0
    timeout 60 wine "$folder\\VelmarCtl.exe" "$@" >"$out/ctl-stdout.log" \
        2>"$out/ctl-stderr.log" || ctl_code=$?
    ctl_output=$(tr -d '\r' <"$out/ctl-stdout.log")
}
# The installed VelmarCtl.exe runs: its help ends with 0 and names the commands, and `list` in
# a prefix without a card ends with 3, "no card", as scripts are told.
ctl_runs_from() { # WINDOWS_FOLDER
    ctl_run "$1" --help
    [ "$ctl_code" -eq 0 ] || fail "VelmarCtl.exe --help ended with $ctl_code" || return 1
    grep -q 'list' <<<"$ctl_output" && grep -q 'load' <<<"$ctl_output" ||
        fail "VelmarCtl.exe --help printed: $(head -c 200 <<<"$ctl_output")" || return 1
    ctl_run "$1" list
    [ "$ctl_code" -eq 3 ] || fail "VelmarCtl.exe list without a card ended with $ctl_code" ||
        return 1
    grep -q 'no Velmar card' "$out/ctl-stderr.log" ||
        fail "VelmarCtl.exe list said: $(tr -d '\r' <"$out/ctl-stderr.log" | tail -n 3)" ||
        return 1
}

# --- scenarios -----------------------------------------------------------------------------

passed=0
failed=0
failure=""
scenario() { # NAME FUNCTION
    failure=""
    local start=$SECONDS
    if "$2"; then
        passed=$((passed + 1))
        echo "ok    $1 ($((SECONDS - start)) s)"
    else
        failed=$((failed + 1))
        echo "FAIL  $1: ${failure:-failed}"
    fi
}

installs_program_shortcut_and_run_value() {
    msiexec_run install /i "$package"
    [ "$msiexec_code" -eq 0 ] || fail "msiexec /i ended with $msiexec_code" || return 1
    local exe
    for exe in VelmarPanel.exe VelmarCtl.exe; do
        cmp -s "$program_dir/$exe" "$out/program/$exe" ||
            fail "no $exe of the release in $program_dir" || return 1
    done
    [ "$(ls "$program_dir" | tr '\n' ' ')" = "VelmarCtl.exe VelmarPanel.exe " ] ||
        fail "the folder holds $(ls "$program_dir" | tr '\n' ' ')" || return 1
    [ "$(shortcuts | wc -l)" -eq 1 ] || fail "$(shortcuts | wc -l) Start menu shortcuts" || return 1
    local expected='"C:\Program Files\Velmar Control Panel\VelmarPanel.exe" /tray'
    [ "$(run_value)" = "$expected" ] || fail "Run value \"$(run_value)\"" || return 1
    [ -z "$(run_value 32)" ] || fail "a Run value in the 32-bit view" || return 1

    local key
    key=$(product_key) || fail "no entry in Programs and Features" || return 1
    [ "$(reg_value "$uninstall_key\\$key" Publisher)" = Korrel ] ||
        fail "publisher \"$(reg_value "$uninstall_key\\$key" Publisher)\"" || return 1
    [ "$(reg_value "$uninstall_key\\$key" DisplayVersion)" = "$version" ] ||
        fail "version \"$(reg_value "$uninstall_key\\$key" DisplayVersion)\"" || return 1
    # Programs and Features shows a Windows Installer product with the icon the product
    # registered, a copy of the package's icon kept by the installer.
    local icon
    icon=$(find "$drive/windows/Installer/$key" -iname VelmarPanel.ico 2>/dev/null | head -n1)
    [ -n "$icon" ] && cmp -s "$icon" "$root/resources/assets/velmar.ico" ||
        fail "no product icon in C:\\windows\\Installer\\$key" || return 1
}

installed_ctl_runs() {
    ctl_runs_from 'C:\Program Files\Velmar Control Panel'
}

sign_in_start_shows_the_icon_and_no_panel() {
    start_from_run_value || fail "the Run value holds no command" || return 1
    # The first program of a fresh prefix starts slowly.
    wait_until 60 tray_shows_program_icon || fail "the program's icon did not appear" || return 1
    # A panel would have been asked for before the icon was added; give it time to show.
    sleep 3
    no_panel || fail "a panel is shown" || return 1
    program_running || fail "the program ended" || return 1
}

second_start_with_tray_changes_nothing() {
    program_running || fail "no program running" || return 1
    local pid code=0
    wine "C:\\Program Files\\Velmar Control Panel\\VelmarPanel.exe" /tray \
        >>"$out/program.log" 2>&1 &
    pid=$!
    wait_until 20 bash -c "! kill -0 $pid 2>/dev/null" ||
        fail "the second start still runs after 20 s" || return 1
    wait "$pid" || code=$?
    [ "$code" -eq 0 ] || fail "the second start ended with $code" || return 1
    sleep 2
    no_panel || fail "the running copy showed its panel" || return 1
    program_running || fail "the first copy ended" || return 1
    [ "$(copies_running)" -eq 1 ] || fail "$(copies_running) copies run" || return 1
}

second_start_without_tray_opens_the_panel() {
    local pid code=0
    wine "C:\\Program Files\\Velmar Control Panel\\VelmarPanel.exe" >>"$out/program.log" 2>&1 &
    pid=$!
    wait_until 20 bash -c "! kill -0 $pid 2>/dev/null" ||
        fail "the second start still runs after 20 s" || return 1
    wait "$pid" || code=$?
    [ "$code" -eq 0 ] || fail "the second start ended with $code" || return 1
    wait_until 20 one_panel || fail "the running copy showed no panel" || return 1
    program_running || fail "the first copy ended" || return 1
}

upgrade_leaves_one_copy_at_the_new_version() {
    program_running || fail "no program running to be replaced" || return 1
    msiexec_run upgrade /i "$out/VelmarPanel-$newer-x64.msi"
    [ "$msiexec_code" -eq 0 ] || fail "msiexec /i of $newer ended with $msiexec_code" || return 1
    [ "$(listed_versions | tr '\n' ' ')" = "$newer " ] ||
        fail "Programs and Features lists: $(listed_versions | tr '\n' ' ')" || return 1
    [ -f "$program_dir/VelmarPanel.exe" ] || fail "the program is gone" || return 1
    cmp -s "$program_dir/VelmarCtl.exe" "$out/program/VelmarCtl.exe" ||
        fail "VelmarCtl.exe is not the new version's" || return 1
    [ "$(ls "$program_dir" | tr '\n' ' ')" = "VelmarCtl.exe VelmarPanel.exe " ] ||
        fail "the folder holds $(ls "$program_dir" | tr '\n' ' ')" || return 1
    [ "$(shortcuts | wc -l)" -eq 1 ] || fail "$(shortcuts | wc -l) Start menu shortcuts" || return 1
    [ -n "$(run_value)" ] || fail "the upgrade removed the Run value" || return 1
    # Removing the old version ended the copy that ran from its files.
    wait_until 15 program_ended || fail "the old version's copy still runs" || return 1
    wait "$program_pid" 2>/dev/null
}

older_version_is_refused() {
    msiexec_run downgrade /i "$out/VelmarPanel-$older-x64.msi"
    # 1603, "fatal error during installation", of which the exit status keeps the low byte.
    [ "$msiexec_code" -eq $((1603 & 255)) ] ||
        fail "msiexec /i of $older ended with $msiexec_code" || return 1
    # Wine's msiexec does not write the message of a failed launch condition into its log,
    # so the package is asked instead.
    msiinfo export "$out/VelmarPanel-$older-x64.msi" LaunchCondition |
        grep -q $'^NOT WIX_DOWNGRADE_DETECTED\tA newer version of the Velmar Control Panel is already installed' ||
        fail "the package has no message for a downgrade" || return 1
    [ "$(listed_versions | tr '\n' ' ')" = "$newer " ] ||
        fail "Programs and Features lists: $(listed_versions | tr '\n' ' ')" || return 1
    echo "      msiexec ended with $msiexec_code"
}

uninstall_ends_the_running_copy_and_leaves_nothing() {
    start_from_run_value && wait_until 60 tray_shows_program_icon ||
        fail "the program did not start" || return 1
    # With its panel open as well, through the Start menu's shortcut: "Exit" closes the
    # panel first.
    wine start /unix "$(shortcuts | head -n1)" >>"$out/program.log" 2>&1
    wait_until 20 one_panel || fail "the shortcut opened no panel" || return 1

    local key
    key=$(product_key)
    msiexec_run uninstall /x "$out/VelmarPanel-$newer-x64.msi"
    [ "$msiexec_code" -eq 0 ] || fail "msiexec /x ended with $msiexec_code" || return 1
    wait_until 15 program_ended || fail "the running copy still runs" || return 1
    wait "$program_pid" 2>/dev/null
    wait_until 15 no_panel || fail "the panel stayed on the screen" || return 1
    wait_until 10 tray_gone || fail "the icon stayed in the notification area" || return 1
    [ ! -e "$program_dir/VelmarCtl.exe" ] || fail "VelmarCtl.exe is still there" || return 1
    [ ! -e "$program_dir" ] || fail "left: $(find "$program_dir" | tr '\n' ' ')" || return 1
    [ -z "$(shortcuts)" ] || fail "left: $(shortcuts)" || return 1
    [ -z "$(run_value)" ] || fail "the Run value is still there" || return 1
    [ -z "$(listed_versions)" ] || fail "still in Programs and Features" || return 1
    [ ! -e "$drive/windows/Installer/$key" ] || fail "the product icon was left" || return 1
}

autostart_off_installs_no_run_value() {
    msiexec_run install-no-autostart /i "$out/VelmarPanel-$older-x64.msi" AUTOSTART=0
    [ "$msiexec_code" -eq 0 ] || fail "msiexec /i ended with $msiexec_code" || return 1
    [ -f "$program_dir/VelmarPanel.exe" ] || fail "no program" || return 1
    [ -f "$program_dir/VelmarCtl.exe" ] || fail "no VelmarCtl.exe" || return 1
    [ "$(shortcuts | wc -l)" -eq 1 ] || fail "$(shortcuts | wc -l) Start menu shortcuts" || return 1
    [ -z "$(run_value)" ] || fail "Run value \"$(run_value)\"" || return 1
}

upgrades_keep_or_change_the_sign_in_start() {
    msiexec_run upgrade-keeping-autostart-off /i "$package"
    [ "$msiexec_code" -eq 0 ] || fail "msiexec /i ended with $msiexec_code" || return 1
    [ "$(listed_versions | tr '\n' ' ')" = "$version " ] ||
        fail "Programs and Features lists: $(listed_versions | tr '\n' ' ')" || return 1
    [ -z "$(run_value)" ] || fail "an upgrade without AUTOSTART added the Run value" || return 1

    msiexec_run upgrade-turning-autostart-on /i "$out/VelmarPanel-$newer-x64.msi" AUTOSTART=1
    [ "$msiexec_code" -eq 0 ] || fail "msiexec /i ended with $msiexec_code" || return 1
    [ -n "$(run_value)" ] || fail "AUTOSTART=1 added no Run value" || return 1

    msiexec_run uninstall-after-upgrades /x "$out/VelmarPanel-$newer-x64.msi"
    [ "$msiexec_code" -eq 0 ] || fail "msiexec /x ended with $msiexec_code" || return 1
    [ ! -e "$program_dir" ] && [ -z "$(shortcuts)" ] && [ -z "$(listed_versions)" ] &&
        [ -z "$(run_value)" ] || fail "the uninstall left something" || return 1
}

# The 32-bit package needs Wine's 32-bit half, which the 64-bit one does not.
wine32_present() {
    [ -e /usr/lib/wine/i386-windows/kernel32.dll ] ||
        [ -e /usr/lib/i386-linux-gnu/wine/i386-windows/kernel32.dll ]
}

package32_installs_into_the_32bit_folder_and_view() {
    msiexec_run install-x86 /i "$package32"
    [ "$msiexec_code" -eq 0 ] || fail "msiexec /i ended with $msiexec_code" || return 1
    [ -f "$program_dir32/VelmarPanel.exe" ] || fail "nothing in $program_dir32" || return 1
    [ -f "$program_dir32/VelmarCtl.exe" ] || fail "no VelmarCtl.exe in $program_dir32" || return 1
    [ ! -e "$program_dir" ] || fail "files in the 64-bit Program Files" || return 1
    ctl_runs_from 'C:\Program Files (x86)\Velmar Control Panel' || return 1
    local expected='"C:\Program Files (x86)\Velmar Control Panel\VelmarPanel.exe" /tray'
    [ "$(run_value 32)" = "$expected" ] || fail "32-bit Run value \"$(run_value 32)\"" || return 1
    [ -z "$(run_value 64)" ] || fail "a Run value in the 64-bit view" || return 1
    [ "$(listed_versions 32 | tr '\n' ' ')" = "$version " ] ||
        fail "Programs and Features lists: $(listed_versions 32 | tr '\n' ' ')" || return 1
    start_from_run_value 32 && wait_until 60 tray_shows_program_icon ||
        fail "the 32-bit program's icon did not appear" || return 1
    no_panel || fail "a panel is shown" || return 1
    msiexec_run uninstall-x86 /x "$package32"
    [ "$msiexec_code" -eq 0 ] || fail "msiexec /x ended with $msiexec_code" || return 1
    wait_until 15 program_ended || fail "the running copy still runs" || return 1
    wait "$program_pid" 2>/dev/null
    [ ! -e "$program_dir32" ] && [ -z "$(shortcuts)" ] && [ -z "$(run_value 32)" ] &&
        [ -z "$(listed_versions 32)" ] ||
        fail "the uninstall left something" || return 1
}

scenario "msiexec /i /qn installs the program, the shortcut and the Run value" \
    installs_program_shortcut_and_run_value
scenario "the installed VelmarCtl.exe runs: --help ends with 0, list without a card with 3" \
    installed_ctl_runs
scenario "the Run value's command starts the program with its icon and no panel" \
    sign_in_start_shows_the_icon_and_no_panel
scenario "a second start with /tray ends with 0 and leaves the running copy alone" \
    second_start_with_tray_changes_nothing
scenario "a second start without /tray opens the running copy's panel" \
    second_start_without_tray_opens_the_panel
scenario "installing $newer over it leaves one copy, at $newer" \
    upgrade_leaves_one_copy_at_the_new_version
scenario "installing $older over $newer is refused" older_version_is_refused
scenario "msiexec /x /qn ends the running copy and leaves no file, shortcut or value" \
    uninstall_ends_the_running_copy_and_leaves_nothing
scenario "AUTOSTART=0 installs no Run value" autostart_off_installs_no_run_value
scenario "an upgrade keeps the sign-in start off; AUTOSTART=1 turns it on" \
    upgrades_keep_or_change_the_sign_in_start
if wine32_present; then
    scenario "the 32-bit package installs into Program Files (x86) and the 32-bit view" \
        package32_installs_into_the_32bit_folder_and_view
else
    echo "skip  the 32-bit package: Wine's 32-bit half (wine32:i386) is not installed"
fi

echo "installer e2e: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
