#!/usr/bin/env bash
# Builds the conformance programs for x86_64 Windows with MinGW-w64 and runs each one under
# Wine on a private virtual X server, in a fresh Wine prefix inside the given build
# directory. Fails when a program fails, or when it cannot be built or run.
#
#   run-under-wine.sh [BUILD_DIR] [--keep-prefix]
#
# --keep-prefix reuses an already booted prefix (quicker while working on a case).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out="$root/build/wine-platform"
keep_prefix=0
for arg in "$@"; do
    case "$arg" in
    --keep-prefix) keep_prefix=1 ;;
    *) out="$arg" ;;
    esac
done

missing=()
for tool in x86_64-w64-mingw32-g++ wine wineserver Xvfb cmake; do
    command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "run-under-wine: missing ${missing[*]} (./test.sh installs them as root:" \
        "g++-mingw-w64-x86-64 wine wine64 xvfb xauth)" >&2
    exit 1
fi

mkdir -p "$out"
log="$out/build.log"
if ! { cmake -S "$here" -B "$out/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-x86_64.cmake" &&
    cmake --build "$out/build" -j "$(nproc 2>/dev/null || echo 2)"; } >"$log" 2>&1; then
    cat "$log" >&2
    echo "run-under-wine: the Windows build failed" >&2
    exit 1
fi

export WINEPREFIX="$out/prefix"
export WINEARCH=win64
export WINEDEBUG=-all
# No Mono or Gecko: their install prompts would wait for a person.
export WINEDLLOVERRIDES="mscoree,mshtml="
unset WINESERVER

xvfb_pid=""
cleanup() {
    wineserver -k >/dev/null 2>&1 || true
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" >/dev/null 2>&1 || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
}
trap cleanup EXIT

# Xvfb picks a free display itself and writes its number to the descriptor, so parallel
# runs never race for one.
display_file="$out/display"
: >"$display_file"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$display_file" >"$out/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$display_file" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
done
if [ ! -s "$display_file" ]; then
    cat "$out/xvfb.log" >&2
    echo "run-under-wine: Xvfb did not start" >&2
    exit 1
fi
export DISPLAY=":$(head -n1 "$display_file")"

if [ "$keep_prefix" -eq 0 ] || [ ! -f "$WINEPREFIX/system.reg" ]; then
    rm -rf "$WINEPREFIX"
    if ! timeout 300 wineboot -i >"$out/wineboot.log" 2>&1 ||
        ! timeout 300 wineserver -w; then
        cat "$out/wineboot.log" >&2
        echo "run-under-wine: wineboot failed" >&2
        exit 1
    fi
fi

shopt -s nullglob
programs=("$out/build"/conformance_*.exe)
if [ ${#programs[@]} -eq 0 ]; then
    echo "run-under-wine: the build made no conformance program" >&2
    exit 1
fi
failed=()
for exe in "${programs[@]}"; do
    name=$(basename "$exe" .exe)
    status=0
    timeout 300 wine "$exe" >"$out/$name.log" 2>&1 || status=$?
    # The program's own lines, without what Wine says about the X server going away.
    summary=$(grep -E "^[a-z]+: [0-9]+ checks" "$out/$name.log" || true)
    if [ "$status" -eq 0 ] && [ -n "$summary" ]; then
        echo "$summary"
    else
        failed+=("$name")
        echo "== $name (exit $status)"
        grep -v "X connection to" "$out/$name.log" || true
    fi
done

if [ ${#failed[@]} -gt 0 ]; then
    echo "run-under-wine: failed: ${failed[*]}"
    exit 1
fi
echo "run-under-wine: every conformance program passed under Wine"
