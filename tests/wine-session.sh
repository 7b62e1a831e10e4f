# A private Wine session for the runners that take Windows programs through Wine: a virtual
# X server on a display of its own and a Wine prefix inside the runner's build directory.
# Sourced, not run:
#
#   . tests/wine-session.sh
#   wine_session_start OUT_DIR [--keep-prefix]   # exports DISPLAY, WINEPREFIX, WINEARCH, ...
#   ...                                          # wine programs
#   (wine_session_stop runs at exit)
#
# Fails (returns non-zero, with the reason on standard error) when Xvfb or wineboot does not
# come up. --keep-prefix reuses an already booted prefix, which saves its boot while working
# on a case.

wine_session_xvfb_pid=""

wine_session_stop() {
    wineserver -k >/dev/null 2>&1 || true
    if [ -n "$wine_session_xvfb_pid" ]; then
        kill "$wine_session_xvfb_pid" >/dev/null 2>&1 || true
        wait "$wine_session_xvfb_pid" 2>/dev/null || true
        wine_session_xvfb_pid=""
    fi
}

wine_session_start() {
    local out=$1 keep_prefix=0
    [ "${2:-}" = "--keep-prefix" ] && keep_prefix=1
    mkdir -p "$out"

    export WINEPREFIX="$out/prefix"
    export WINEARCH=win64
    export WINEDEBUG=-all
    # No Mono or Gecko: their install prompts would wait for a person.
    export WINEDLLOVERRIDES="mscoree,mshtml="
    unset WINESERVER

    trap wine_session_stop EXIT

    # Xvfb picks a free display itself and writes its number to the descriptor, so parallel
    # runs never race for one.
    local display_file="$out/display"
    : >"$display_file"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$display_file" \
        >"$out/xvfb.log" 2>&1 &
    wine_session_xvfb_pid=$!
    local _
    for _ in $(seq 100); do
        [ -s "$display_file" ] && break
        kill -0 "$wine_session_xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    if [ ! -s "$display_file" ]; then
        cat "$out/xvfb.log" >&2
        echo "wine session: Xvfb did not start" >&2
        return 1
    fi
    export DISPLAY=":$(head -n1 "$display_file")"

    if [ "$keep_prefix" -eq 0 ] || [ ! -f "$WINEPREFIX/system.reg" ]; then
        rm -rf "$WINEPREFIX"
        # Services of a prefix still booting may fail to start under a program run too
        # early, hence the wait for the server to go idle.
        if ! timeout 300 wineboot -i >"$out/wineboot.log" 2>&1 ||
            ! timeout 300 wineserver -w; then
            cat "$out/wineboot.log" >&2
            echo "wine session: wineboot failed" >&2
            return 1
        fi
    fi
}
