#!/usr/bin/env bash
# Builds the fuzz tree (clang; every library instrumented for libFuzzer, ASan and UBSan)
# and runs one target for a number of seconds, starting from its committed seeds.
# Usage: bash scripts/fuzz.sh NAME SECONDS      e.g. bash scripts/fuzz.sh dictzip 600
# New inputs collect in build-fuzz/corpus/NAME; a crash is written to build-fuzz/crashes/
# (build-fuzz/fuzz/NAME_fuzz FILE runs it again; commit it to fuzz/corpus/NAME with the fix).
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$top/build-fuzz"

if (($# != 2)) || [[ ! $2 =~ ^[0-9]+$ ]]; then
  echo "usage: $0 NAME SECONDS   (NAME: one of: $(cd "$top/fuzz" && ls -- *_fuzz.cpp | sed 's/_fuzz\.cpp$//' | tr '\n' ' '))" >&2
  exit 2
fi
name=${1%_fuzz}
seconds=$2
if [[ ! -f "$top/fuzz/${name}_fuzz.cpp" ]]; then
  echo "no fuzz target '$name' (fuzz/${name}_fuzz.cpp)" >&2
  exit 2
fi
# clang with its sanitizer and libFuzzer runtimes: only fuzzing needs them.
source "$top/scripts/packages.sh"
install_missing_packages clang libclang-rt-dev

# The build's output goes to a log (clang warns where g++ does not); shown when it fails.
mkdir -p "$build"
echo "building $build/fuzz/${name}_fuzz ..."
if ! { cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
         -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DYOMIRA_LIBFUZZER=ON &&
       cmake --build "$build" --target "${name}_fuzz"; } >"$build/build.log" 2>&1; then
  tail -40 "$build/build.log" >&2
  exit 1
fi

corpus="$build/corpus/$name"
crashes="$build/crashes"
log="$build/fuzz-$name.log"
mkdir -p "$corpus" "$crashes"
status=0
started=$SECONDS
(cd "$build" && "$build/fuzz/${name}_fuzz" -max_total_time="$seconds" -timeout=20 \
   -print_final_stats=1 -artifact_prefix="$crashes/$name-" \
   "$corpus" "$top/fuzz/corpus/$name") >"$log" 2>&1 || status=$?

# libFuzzer's "cov:" counts the edges reached; the final stats give the input rate.
seed_edges=$(grep -m1 -o 'INITED cov: [0-9]*' "$log" | grep -o '[0-9]*$' || true)
edges=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*$' || true)
final_stat() { grep -o "stat::$1:[[:space:]]*[0-9]*" "$log" | grep -o '[0-9]*$' || true; }
runs=$(final_stat number_of_executed_units)
rate=$(final_stat average_exec_per_sec)
echo "$name: ${edges:-?} edges (seeds: ${seed_edges:-?}), ${runs:-?} inputs in $((SECONDS - started)) s," \
     "${rate:-?} inputs/second; corpus $(find "$corpus" -type f | wc -l) files; log $log"
if ((status != 0)); then
  echo "$name: the run failed (exit $status):" >&2
  grep -E '^(==[0-9]+==ERROR|SUMMARY|.*runtime error|artifact_prefix|Test unit written)' "$log" >&2 || tail -20 "$log" >&2
fi
exit "$status"
