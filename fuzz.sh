#!/usr/bin/env bash
# Runs every fuzz target for longer than ./test.sh does, all at once, from the committed
# seeds and whatever earlier runs of this script found (kept in the build tree, in
# fuzz/corpus/, never in the seeds). Findings go to fuzz/artifacts/ there.
# On a fresh Debian machine run it as root once: it installs what the build needs.
#   ./fuzz.sh [SECONDS [TARGET...]]   # SECONDS per target, 600 unless given; every target
#                                     # unless some are named (fuzz_lzw, fuzz_panel_record, ...)
# The build goes to build/fuzz, or to $VELMAR_FUZZ_BUILD when that is set.
set -euo pipefail
cd "$(dirname "$0")"

seconds=${1:-600}
case "$seconds" in
'' | *[!0-9]*)
    echo "usage: ./fuzz.sh [SECONDS [TARGET...]]" >&2
    exit 2
    ;;
esac
[ $# -gt 0 ] && shift
wanted=("$@")

packages=(cmake make pkg-config libpng-dev clang libclang-rt-14-dev libcli11-dev nlohmann-json3-dev)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" -eq 0 ]; then
        echo "fuzz.sh: installing ${missing[*]}"
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq
        apt-get install -y -qq --no-install-recommends "${missing[@]}"
    else
        echo "fuzz.sh: missing packages: ${missing[*]} (run as root, or install them)" >&2
        exit 1
    fi
fi

build=${VELMAR_FUZZ_BUILD:-build/fuzz}
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset fuzz -B "$build" >/dev/null
cmake --build "$build" -j "$jobs" --target fuzz_targets

dir=$build/fuzz
mkdir -p "$dir/logs" "$dir/artifacts"
names=()
pids=()
while read -r name maxlen; do
    if [ ${#wanted[@]} -gt 0 ] && ! printf '%s\n' "${wanted[@]}" | grep -qx "$name"; then
        continue
    fi
    mkdir -p "$dir/corpus/$name"
    "$dir/$name" -max_total_time="$seconds" -max_len="$maxlen" -print_final_stats=1 \
        -artifact_prefix="$dir/artifacts/$name-" "$dir/corpus/$name" "fuzz/corpus/$name" \
        >"$dir/logs/$name.log" 2>&1 &
    names+=("$name")
    pids+=($!)
done <"$dir/targets.txt"
if [ ${#names[@]} -eq 0 ]; then
    echo "fuzz.sh: no target named ${wanted[*]}; the targets are:" >&2
    awk '{print "  " $1}' "$dir/targets.txt" >&2
    exit 2
fi
echo "fuzz.sh: ${#names[@]} targets for $seconds s each; logs in $dir/logs"

status=0
for i in "${!names[@]}"; do
    name=${names[$i]}
    log=$dir/logs/$name.log
    if wait "${pids[$i]}"; then
        result=clean
    else
        result="FINDING: see $log and $dir/artifacts/"
        status=1
    fi
    # libFuzzer's closing line: "Done <runs> runs in <seconds> second(s)".
    done_line=$(grep -E '^Done [0-9]+ runs in [0-9]+ second' "$log" | tail -n 1 || true)
    runs=$(echo "$done_line" | awk '{print $2}')
    took=$(echo "$done_line" | awk '{print $5}')
    printf '%-22s %12s runs in %6s s   %s\n' "$name" "${runs:--}" "${took:--}" "$result"
done
exit $status
