#!/usr/bin/env bash
# Fails on any difference between the project's C and C++ sources and what clang-format
# makes of them with the project's .clang-format, naming each file that differs. The
# generated resource source keeps the generator's layout through resources/generated's own
# .clang-format; hand-laid tables in the sources are fenced with "// clang-format off".
#   scripts/check-format.sh [SOURCE_DIR]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

command -v clang-format >/dev/null || { echo "check-format: clang-format is missing" >&2; exit 1; }

mapfile -d '' files < <(find . \( -path ./build -o -path ./dist -o -path ./.git -o -name 'corpus' \) -prune -o \
                             -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.c' -o -name '*.inc' \) -print0 | sort -z)

status=0
for f in "${files[@]}"; do
    if ! clang-format --dry-run -Werror "$f" >/dev/null 2>&1; then
        echo "check-format: $f differs from clang-format's layout (clang-format -i $f)" >&2
        status=1
    fi
done
[ $status -eq 0 ] && echo "check-format: ${#files[@]} files as clang-format lays them out"
exit $status
