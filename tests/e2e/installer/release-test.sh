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
    local version arch kind ok=0
    version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$out/build-a/x64/CMakeCache.txt")
    for arch in x64 x86; do
        for kind in msi zip debug; do
            [ -s "$a/VelmarPanel-$version-$arch.$kind" ] ||
                { echo "      no VelmarPanel-$version-$arch.$kind"; ok=1; }
        done
    done
    return $ok
}
check "each build has its package, its zip and its debug file" expected_files
check "SHA256SUMS holds every file and matches them" \
    bash -c "cd '$a' && [ \$(wc -l <SHA256SUMS) -eq \$(ls | grep -vc '^SHA256SUMS$') ] &&
        sha256sum --quiet -c SHA256SUMS"

programs_are_stripped_and_linked() {
    local zip triple name sections crc_at ok=0
    for zip in "$a"/*.zip; do
        name=$(basename "$zip" .zip)
        case $name in *-x64) triple=x86_64-w64-mingw32 ;; *) triple=i686-w64-mingw32 ;; esac
        rm -rf "$out/unzipped" && mkdir -p "$out/unzipped"
        (cd "$out/unzipped" && unzip -q "$zip") || { ok=1; continue; }
        [ "$(cd "$out/unzipped" && ls)" = VelmarPanel.exe ] ||
            { echo "      $name.zip holds $(cd "$out/unzipped" && ls)"; ok=1; }
        sections=$("$triple-objdump" -h "$out/unzipped/VelmarPanel.exe" | awk '$2 ~ /^\./ {print $2}')
        if echo "$sections" | grep -q '^\.debug'; then
            echo "      $name: debug sections $(echo "$sections" | grep '^\.debug' | tr '\n' ' ')"
            ok=1
        fi
        # The link holds the debug file's name, padding, and the CRC-32 of its bytes, the one
        # gzip keeps in its trailer.
        rm -f "$out/link"
        "$triple-objcopy" --dump-section .gnu_debuglink="$out/link" \
            "$out/unzipped/VelmarPanel.exe" "$out/unzipped/discarded.exe"
        crc_at=$(((${#name} + 6 + 1 + 3) / 4 * 4))
        [ "$(head -c $((${#name} + 6)) "$out/link")" = "$name.debug" ] &&
            cmp -s <(head -c $((crc_at + 4)) "$out/link" | tail -c 4) \
                <(gzip -c "$a/$name.debug" | tail -c 8 | head -c 4) ||
            { echo "      $name: no debug link to $name.debug with its CRC"; ok=1; }
        "$triple-objdump" -h "$a/$name.debug" | grep -q ' \.debug_info ' ||
            { echo "      $name.debug holds no debug information"; ok=1; }
        # The package installs the very program of the zip.
        rm -rf "$out/extracted" && mkdir -p "$out/extracted"
        (cd "$out/extracted" && msiextract -C . "$a/$name.msi" >/dev/null) &&
            cmp -s "$(find "$out/extracted" -name VelmarPanel.exe | head -n1)" \
                "$out/unzipped/VelmarPanel.exe" ||
            { echo "      $name.msi installs another program than $name.zip holds"; ok=1; }
    done
    return $ok
}
check "the programs carry no debug information, only a link to their debug file" \
    programs_are_stripped_and_linked

echo "release-test: $failed failed"
[ "$failed" -eq 0 ]
