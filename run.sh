#!/usr/bin/env bash
# Plays a session of the Velmar control panel: the real program on the simulated desktop
# with a typical virtual card, driven by a script (tools/session/default-session.txt, or
# the one given). Prints every step and what the card received, writes a picture of the
# screen after each step and a page that shows them in order (build/host/session/), and
# ends with the program's exit code (2 when the script cannot be played).
# With --wine it starts the real 64-bit program under Wine with a virtual card instead: on
# the user's display, or without one on a virtual display, playing the card tests' steps and
# writing a picture of each (build/wine-run/session/).
# On a fresh Debian machine run it as root once: it installs what the build needs.
#   ./run.sh [SCRIPT]
#   ./run.sh --wine
set -euo pipefail

if [ $# -gt 1 ]; then
    echo "usage: ./run.sh [SCRIPT] | ./run.sh --wine" >&2
    exit 2
fi
wine_run=0
[ "${1:-}" = "--wine" ] && wine_run=1 && shift
script=tools/session/default-session.txt
if [ $# -eq 1 ]; then
    if [ ! -f "$1" ]; then
        echo "run.sh: there is no script $1" >&2
        exit 2
    fi
    script=$(realpath "$1")
fi
cd "$(dirname "$0")"

packages=(cmake make g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev libpng-dev)
[ "$wine_run" -eq 1 ] && packages+=(g++-mingw-w64-x86-64 wine wine64 xvfb xauth xdotool imagemagick
    x11-utils)
source scripts/setup.sh
install_missing run.sh "${packages[@]}"

jobs=$(nproc 2>/dev/null || echo 2)
if [ "$wine_run" -eq 1 ]; then
    cmake --preset host >/dev/null
    mkdir -p build/host
    if ! cmake --build --preset host -j "$jobs" --target velmar-card-record \
        >build/host/run-build.log 2>&1; then
        cat build/host/run-build.log >&2
        echo "run.sh: the build failed" >&2
        exit 1
    fi
    exec tests/e2e/wine-card-session.sh "$PWD/build/wine-run" \
        "$PWD/build/host/tests/e2e/velmar-card-record"
fi
echo "run.sh: building the program on the simulated desktop (build/host)"
cmake --preset host >/dev/null
mkdir -p build/host
# The build's own chatter is kept for when it fails.
if ! cmake --build --preset host -j "$jobs" --target velmar-session >build/host/run-build.log 2>&1; then
    cat build/host/run-build.log >&2
    echo "run.sh: the build failed" >&2
    exit 1
fi
echo
exec build/host/tools/session/velmar-session "$script" "$PWD/build/host/session"
