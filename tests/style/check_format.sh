#!/bin/bash
# Fails when a C++ file of the tree is not as clang-format (with the tree's
# .clang-format) would write it, and names the files.
#   check_format.sh SOURCE_DIR
set -uo pipefail
root=$1
if ! command -v clang-format >/dev/null; then
  echo "check_format: clang-format is not installed (scripts/setup installs it)"
  exit 1
fi
cd "$root" || exit 1
unformatted=()
while IFS= read -r -d '' file; do
  clang-format --dry-run --Werror "$file" >/dev/null 2>&1 || unformatted+=("$file")
done < <(find src tests bench fuzz -type f \( -name '*.cpp' -o -name '*.h' \) -not -path 'tests/data/*' -print0)
if ((${#unformatted[@]} > 0)); then
  echo "check_format: not formatted (run clang-format -i on them):"
  printf '  %s\n' "${unformatted[@]}"
  exit 1
fi
exit 0
