#!/usr/bin/env bash
# Builds and runs every test of the project, in the host and the asan configuration.
# On a fresh Debian machine run it as root once: it installs what the build needs.
set -euo pipefail
cd "$(dirname "$0")"

packages=(cmake make g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev libpng-dev
    g++-mingw-w64-x86-64 wine wine64 xvfb xauth)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" -eq 0 ]; then
        echo "test.sh: installing ${missing[*]}"
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq
        apt-get install -y -qq --no-install-recommends "${missing[@]}"
    else
        echo "test.sh: missing packages: ${missing[*]} (run as root, or install them)" >&2
        exit 1
    fi
fi

jobs=$(nproc 2>/dev/null || echo 2)
presets=("${@:-host}")
[ $# -eq 0 ] && presets=(host asan)

status=0
for preset in "${presets[@]}"; do
    echo "== $preset"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
    ctest --preset "$preset" -j "$jobs" || status=1
done
exit $status
