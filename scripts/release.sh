#!/usr/bin/env bash
# Builds a release: both Windows programs (64-bit and 32-bit) in release mode from fresh
# build trees, each stripped with its debug information kept beside it in a file of its own
# (linked from the program by a .gnu_debuglink section), their Windows Installer packages,
# a zip of each bare program, and SHA256SUMS over all of it.
#
#   scripts/release.sh [DIST_DIR]      # default: dist/
#
# DIST_DIR then holds, for ARCH x64 and x86 and the project's VERSION:
#   VelmarPanel-VERSION-ARCH.msi     the package
#   VelmarPanel-VERSION-ARCH.zip     VelmarPanel.exe alone, for people who do not install
#   VelmarPanel-VERSION-ARCH.debug   the program's debug information
#   SHA256SUMS
# Two runs from the same commit write the same bytes: every time stamp that the linker,
# objcopy, the cabinet, the package and the zip keep is the commit's time (or
# SOURCE_DATE_EPOCH when set), and no path of the checkout or the build tree is kept.
# The build trees go to build/release/ARCH, or under VELMAR_RELEASE_BUILD when set.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dist=$(mkdir -p "${1:-$root/dist}" && cd "${1:-$root/dist}" && pwd)
builds=${VELMAR_RELEASE_BUILD:-$root/build/release}

missing=()
for tool in cmake x86_64-w64-mingw32-g++ i686-w64-mingw32-g++ wixl msibuild perl zip \
    sha256sum; do
    command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "release: missing ${missing[*]} (Debian: cmake g++-mingw-w64-x86-64" \
        "g++-mingw-w64-i686 wixl msitools perl zip)" >&2
    exit 1
fi

if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct 2>/dev/null) || {
        echo "release: not a git checkout; set SOURCE_DATE_EPOCH" >&2
        exit 1
    }
fi
# The linker and objcopy take the programs' time stamp from it, zip and the cabinet write
# local times.
export SOURCE_DATE_EPOCH TZ=UTC LC_ALL=C
jobs=$(nproc 2>/dev/null || echo 2)

rm -rf "$dist"/VelmarPanel-* "$dist/SHA256SUMS"
for arch in x64 x86; do
    case $arch in
    x64) triple=x86_64-w64-mingw32 toolchain=mingw-x86_64 ;;
    x86) triple=i686-w64-mingw32 toolchain=mingw-i686 ;;
    esac
    build=$builds/$arch
    rm -rf "$build"
    mkdir -p "$build"
    build=$(cd "$build" && pwd)
    # GCC takes the last map that fits a path, so the build tree's comes after the
    # checkout's, which fits it too when the tree lies inside the checkout.
    flags="-g -ffile-prefix-map=$root=/velmar -ffile-prefix-map=$build=/velmar/build"
    echo "release: building the $arch program"
    cmake -S "$root" -B "$build" -G "Unix Makefiles" \
        --toolchain "$root/cmake/$toolchain.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DVELMAR_TESTS=OFF -DVELMAR_BENCHMARKS=OFF \
        -DVELMAR_WERROR=ON -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
        -DCMAKE_EXE_LINKER_FLAGS="-static-libgcc -static-libstdc++ -static" >"$build/configure.log"
    cmake --build "$build" --target VelmarPanel -j "$jobs" >"$build/build.log" ||
        { cat "$build/build.log" >&2; exit 1; }
    version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
    name=VelmarPanel-$version-$arch

    # The debug link names the debug file as it is given here, so it is made under its
    # final name in the program's folder.
    stage=$build/release
    mkdir -p "$stage"
    cp "$build/app/VelmarPanel.exe" "$stage/$name.full"
    (
        cd "$stage"
        "$triple-objcopy" --only-keep-debug "$name.full" "$name.debug"
        "$triple-strip" --strip-all "$name.full" -o VelmarPanel.exe
        "$triple-objcopy" --add-gnu-debuglink="$name.debug" VelmarPanel.exe
        touch -d "@$SOURCE_DATE_EPOCH" VelmarPanel.exe "$name.debug"
        rm -f "$name.zip"
        zip -q -X "$name.zip" VelmarPanel.exe
    )
    echo "release: packaging the $arch program"
    cmake -DPROGRAM="$stage/VelmarPanel.exe" -DBUILD_DIR="$build" -DOUT="$dist/$name.msi" -DEPOCH="$SOURCE_DATE_EPOCH" -DSOURCE_DIR="$root" \
        -P "$root/installer/BuildPackage.cmake"
    cp "$stage/$name.zip" "$stage/$name.debug" "$dist/"
done

(cd "$dist" && sha256sum VelmarPanel-* >SHA256SUMS)
echo "release: $dist"
(cd "$dist" && ls -l VelmarPanel-* SHA256SUMS)
