#!/usr/bin/env bash
# Builds and runs every test of the project, in the host and the asan configuration, and
# builds the Windows program and its Windows Installer package for 64-bit and 32-bit Windows
# (windows-x64, windows-x86); the fuzz configuration (clang) runs each fuzz target briefly
# (./fuzz.sh runs them longer).
# On a fresh Debian machine run it as root once: it installs what the build needs.
#   ./test.sh [PRESET...]   # only these configurations
set -euo pipefail
cd "$(dirname "$0")"

packages=(cmake make g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev libpng-dev
    g++-mingw-w64-x86-64 g++-mingw-w64-i686 wine wine64 xvfb xauth xdotool imagemagick x11-utils
    clang libclang-rt-14-dev clang-format clang-tidy ncompress libcli11-dev nlohmann-json3-dev
    wixl msitools zip unzip)

# The 32-bit program is run on 64-bit Wine by Debian's 32-bit loader, a package of the i386
# architecture. (A Wine prefix made before it was installed has to be made anew.)
packages+=(wine32:i386)
if [ "$(id -u)" -eq 0 ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    dpkg --add-architecture i386
fi

source scripts/setup.sh
install_missing test.sh "${packages[@]}"

jobs=$(nproc 2>/dev/null || echo 2)
presets=("$@")
# The cross builds come first, so that the last lines are those of the tests.
[ $# -eq 0 ] && presets=(windows-x64 windows-x86 host asan fuzz)

# Every configuration is tried even after another has failed, so one run names every broken
# step at the end.
failed=()
for preset in "${presets[@]}"; do
    echo "== $preset"
    if ! cmake --preset "$preset" >/dev/null; then
        failed+=("$preset: configure")
        continue
    fi
    if ! cmake --build --preset "$preset" -j "$jobs"; then
        failed+=("$preset: build")
        continue
    fi
    # The Windows configurations are cross builds: their tests run under Wine from the host
    # configuration.
    case "$preset" in windows-*) continue ;; esac
    ctest --preset "$preset" -j "$jobs" || failed+=("$preset: tests")
done

if [ ${#failed[@]} -gt 0 ]; then
    echo "test.sh: failed steps:" >&2
    printf '  %s\n' "${failed[@]}" >&2
    exit 1
fi
