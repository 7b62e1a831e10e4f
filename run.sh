#!/usr/bin/env bash
# Plays a session of the Velmar control panel: the real program on the simulated desktop
# with a typical virtual card, driven by a script (tools/session/default-session.txt, or
# the one given). Prints every step and what the card received, writes a picture of the
# screen after each step and a page that shows them in order (build/host/session/), and
# ends with the program's exit code (2 when the script cannot be played).
# On a fresh Debian machine run it as root once: it installs what the build needs.
#   ./run.sh [SCRIPT]
set -euo pipefail

if [ $# -gt 1 ]; then
    echo "usage: ./run.sh [SCRIPT]" >&2
    exit 2
fi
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
source scripts/setup.sh
install_missing run.sh "${packages[@]}"

jobs=$(nproc 2>/dev/null || echo 2)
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
