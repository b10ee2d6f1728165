#!/usr/bin/env bash
# Formats the C++ sources with the tree's .clang-format.
#   --check  changes nothing; lists the files that differ and fails when there are any.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$top"

case "${1:-}" in
  "") check= ;;
  --check) check=1 ;;
  *) echo "usage: $0 [--check]" >&2; exit 2 ;;
esac

mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h' '*.c')
if [[ -z $check ]]; then
  clang-format -i -- "${files[@]}"
  exit
fi
differ=0
for file in "${files[@]}"; do
  if ! clang-format --dry-run --Werror -- "$file" > /dev/null 2>&1; then
    echo "$file"
    differ=1
  fi
done
exit "$differ"
