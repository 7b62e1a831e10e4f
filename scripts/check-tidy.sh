#!/usr/bin/env bash
# Runs clang-tidy with the project's .clang-tidy over every source file of a configured build
# (its compile_commands.json), in parallel, and fails on any finding.
#   scripts/check-tidy.sh BUILD_DIR [SOURCE_DIR]
set -euo pipefail
build=$(cd "$1" && pwd)
cd "${2:-$(dirname "$0")/..}"
source_dir=$(pwd)

command -v clang-tidy >/dev/null || { echo "check-tidy: clang-tidy is missing" >&2; exit 1; }
[ -f "$build/compile_commands.json" ] || { echo "check-tidy: no compile_commands.json in $build" >&2; exit 1; }

# The project's own translation units: not the generated resources, not what CMake made.
mapfile -t files < <(python3 - "$build/compile_commands.json" "$source_dir" <<'PY'
import json, os, sys
entries = json.load(open(sys.argv[1]))
root = os.path.realpath(sys.argv[2]) + os.sep
seen = set()
for e in entries:
    f = os.path.realpath(os.path.join(e["directory"], e["file"]))
    if f.startswith(root) and "/resources/generated/" not in f and "/build/" not in f[len(root) - 1:] and f not in seen:
        seen.add(f)
        print(f)
PY
)

jobs=$(nproc 2>/dev/null || echo 2)
log=$(mktemp)
trap 'rm -f "$log"' EXIT
printf '%s\0' "${files[@]}" |
    xargs -0 -P "$jobs" -n 4 clang-tidy -p "$build" --quiet >"$log" 2>/dev/null || true
if grep -q -E '(warning|error):' "$log"; then
    grep -E -A3 '(warning|error):' "$log" >&2
    echo "check-tidy: findings above" >&2
    exit 1
fi
echo "check-tidy: ${#files[@]} files clean"
