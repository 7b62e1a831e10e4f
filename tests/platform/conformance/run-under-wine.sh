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
root=$(cd "$here/../../.." && pwd)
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

. "$root/tests/wine-session.sh"
if [ "$keep_prefix" -eq 1 ]; then
    wine_session_start "$out" --keep-prefix || exit 1
else
    wine_session_start "$out" || exit 1
fi
# Xvfb runs no window manager; with Wine's windows left unmanaged, Wine draws their frames
# itself instead of waiting up to two seconds for a manager on every hide.
if ! timeout 120 wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f \
    >"$out/prefix-setup.log" 2>&1 || ! timeout 120 wineserver -w; then
    cat "$out/prefix-setup.log" >&2
    echo "run-under-wine: setting up the Wine prefix failed" >&2
    exit 1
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
