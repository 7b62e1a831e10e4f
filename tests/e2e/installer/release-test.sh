#!/usr/bin/env bash
# The release command under test.
#
#   release-test.sh build OUT     # scripts/release.sh into OUT/dist-a, build trees in OUT/build-a
#   release-test.sh compare OUT   # a second release into OUT/dist-b from other build trees,
#                                 # then: the same files, byte for byte, and what they hold
#
# The packages that the installer tests install are those of OUT/dist-a.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
mode=${1:?build or compare}
out=${2:?output folder}
mkdir -p "$out"
# A copy of the sources without git history has no commit time to take; any fixed time
# shows the same.
git -C "$root" log -1 >/dev/null 2>&1 || export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-1767225600}

release() { # NAME
    VELMAR_RELEASE_BUILD="$out/build-$1" "$root/scripts/release.sh" "$out/dist-$1" \
        >"$out/release-$1.log" 2>&1 || {
        cat "$out/release-$1.log" >&2
        echo "release-test: scripts/release.sh failed" >&2
        exit 1
    }
}

if [ "$mode" = build ]; then
    release a
    echo "release-test: $(cd "$out/dist-a" && echo *)"
    exit 0
fi

[ -f "$out/dist-a/SHA256SUMS" ] || { echo "release-test: no first release in $out/dist-a" >&2; exit 1; }
release b

failed=0
check() { # DESCRIPTION COMMAND...
    local what=$1
    shift
    if "$@"; then
        echo "ok    $what"
    else
        echo "FAIL  $what"
        failed=$((failed + 1))
    fi
}
a=$out/dist-a
b=$out/dist-b

same_files() {
    local names_a names_b file ok=0
    names_a=$(cd "$a" && ls)
    names_b=$(cd "$b" && ls)
    [ "$names_a" = "$names_b" ] || { echo "      files: $names_a | $names_b"; return 1; }
    for file in $names_a; do
        cmp -s "$a/$file" "$b/$file" || { echo "      $file differs"; ok=1; }
    done
    return $ok
}
check "two releases from one commit are byte for byte the same" same_files

expected_files() {
    local version arch file ok=0
    version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$out/build-a/x64/CMakeCache.txt")
    for arch in x64 x86; do
        for file in VelmarPanel-$version-$arch.{msi,zip,debug} VelmarCtl-$version-$arch.debug; do
            [ -s "$a/$file" ] || { echo "      no $file"; ok=1; }
        done
    done
    return $ok
}
check "each build has its package, its zip and a debug file for each program" expected_files
check "SHA256SUMS holds every file and matches them" \
    bash -c "cd '$a' && [ \$(wc -l <SHA256SUMS) -eq \$(ls | grep -vc '^SHA256SUMS$') ] &&
        sha256sum --quiet -c SHA256SUMS"

# PROGRAM.exe (unzipped) carries no debug section and links to DEBUG_FILE by its name and the
# CRC-32 of its bytes.
stripped_and_linked() { # TRIPLE PROGRAM.exe DEBUG_FILE
    local triple=$1 exe=$2 debug=$3 sections link_name crc_at ok=0
    link_name=$(basename "$debug")
    sections=$("$triple-objdump" -h "$exe" | awk '$2 ~ /^\./ {print $2}')
    if echo "$sections" | grep -q '^\.debug'; then
        echo "      $(basename "$exe"): debug sections $(echo "$sections" | grep '^\.debug' | tr '\n' ' ')"
        ok=1
    fi
    # The link holds the debug file's name, a zero byte, padding to four bytes, and the
    # CRC-32 of the file, the one gzip keeps in its trailer.
    rm -f "$out/link"
    "$triple-objcopy" --dump-section .gnu_debuglink="$out/link" "$exe" "$out/discarded.exe"
    crc_at=$(((${#link_name} + 1 + 3) / 4 * 4))
    [ "$(head -c ${#link_name} "$out/link")" = "$link_name" ] &&
        cmp -s <(head -c $((crc_at + 4)) "$out/link" | tail -c 4) \
            <(gzip -c "$debug" | tail -c 8 | head -c 4) ||
        { echo "      $(basename "$exe"): no debug link to $link_name with its CRC"; ok=1; }
    "$triple-objdump" -h "$debug" | grep -q ' \.debug_info ' ||
        { echo "      $link_name holds no debug information"; ok=1; }
    return $ok
}

programs_are_stripped_and_linked() {
    local zip triple name version_arch program installed ok=0
    for zip in "$a"/*.zip; do
        name=$(basename "$zip" .zip)
        version_arch=${name#VelmarPanel-}
        case $name in *-x64) triple=x86_64-w64-mingw32 ;; *) triple=i686-w64-mingw32 ;; esac
        rm -rf "$out/unzipped" "$out/extracted" && mkdir -p "$out/unzipped" "$out/extracted"
        (cd "$out/unzipped" && unzip -q "$zip") || { ok=1; continue; }
        [ "$(cd "$out/unzipped" && ls | tr '\n' ' ')" = "VelmarCtl.exe VelmarPanel.exe " ] ||
            { echo "      $name.zip holds $(cd "$out/unzipped" && ls | tr '\n' ' ')"; ok=1; }
        (cd "$out/extracted" && msiextract -C . "$a/$name.msi" >/dev/null) ||
            { echo "      $name.msi cannot be extracted"; ok=1; }
        for program in VelmarPanel VelmarCtl; do
            [ -f "$out/unzipped/$program.exe" ] || continue
            stripped_and_linked "$triple" "$out/unzipped/$program.exe" \
                "$a/$program-$version_arch.debug" || ok=1
            # The package installs the very program of the zip, beside the other one.
            installed=$(find "$out/extracted" -name "$program.exe")
            [ "$(echo "$installed" | wc -l)" -eq 1 ] && [ -n "$installed" ] &&
                cmp -s "$installed" "$out/unzipped/$program.exe" ||
                { echo "      $name.msi installs another $program.exe than $name.zip holds"; ok=1; }
        done
        [ "$(find "$out/extracted" -name '*.exe' -printf '%h\n' | sort -u | wc -l)" -eq 1 ] ||
            { echo "      $name.msi puts its programs into different folders"; ok=1; }
    done
    return $ok
}
check "the programs carry no debug information, only a link to their debug file" \
    programs_are_stripped_and_linked

# A package made within seconds of its time stamp, as when a build follows its commit at
# once: the clock's times that wixl wrote and the time stamp then lie close together.
package_made_at_its_time_stamp() {
    local now times
    now=$(date +%s)
    rm -f "$out/now.msi"
    timeout 120 cmake -DPROGRAM="$out/build-a/x64/release/VelmarPanel.exe" \
        -DCTL_PROGRAM="$out/build-a/x64/release/VelmarCtl.exe" -DBUILD_DIR="$out/build-a/x64" \
        -DOUT="$out/now.msi" -DEPOCH="$now" -DSOURCE_DIR="$root" \
        -P "$root/installer/BuildPackage.cmake" >"$out/now.log" 2>&1 ||
        { echo "      the package was not made: $(tail -n 3 "$out/now.log")"; return 1; }
    times=$(TZ=UTC msiinfo suminfo "$out/now.msi" | sed -n 's/^\(Created\|Last saved\): //p' |
        while read -r stamp; do TZ=UTC date -d "$stamp" +%s; done | tr '\n' ' ')
    [ "$times" = "$now $now " ] || { echo "      times: $times, not $now"; return 1; }
}
check "a package made right at its time stamp gets it" package_made_at_its_time_stamp

echo "release-test: $failed failed"
[ "$failed" -eq 0 ]
