#!/usr/bin/env bash
# Builds the fuzz tree (clang; every library instrumented for libFuzzer, ASan and UBSan)
# and runs fuzz targets for a number of seconds each, starting from their committed seeds.
# Usage: bash scripts/fuzz.sh NAME SECONDS      e.g. bash scripts/fuzz.sh dictzip 600
#        bash scripts/fuzz.sh --all SECONDS     every target in turn, then a table of
#                                               target, edges, inputs/s and findings
# A run stops at an input that crashes, hangs (10 s) or allocates past 2 GB.
# New inputs collect in build-fuzz/corpus/NAME; a finding is written to build-fuzz/crashes/
# (build-fuzz/fuzz/NAME_fuzz FILE runs it again; commit it to fuzz/corpus/NAME with the fix,
# where ctest replays it).
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$top/build-fuzz"
all_targets=$(cd "$top/fuzz" && ls -- *_fuzz.cpp | sed 's/_fuzz\.cpp$//')

if (($# != 2)) || [[ ! $2 =~ ^[0-9]+$ ]]; then
  echo "usage: $0 NAME|--all SECONDS   (NAME: one of: $(echo $all_targets))" >&2
  exit 2
fi
seconds=$2
if [[ $1 == --all ]]; then
  targets=$all_targets
else
  targets=${1%_fuzz}
  if [[ ! -f "$top/fuzz/${targets}_fuzz.cpp" ]]; then
    echo "no fuzz target '$targets' (fuzz/${targets}_fuzz.cpp)" >&2
    exit 2
  fi
fi
# clang with its sanitizer and libFuzzer runtimes: only fuzzing needs them.
source "$top/scripts/packages.sh"
install_missing_packages clang libclang-rt-dev

# The build's output goes to a log (clang warns where g++ does not); shown when it fails.
mkdir -p "$build"
echo "building the fuzz targets in $build ..."
if ! { cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
         -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DYOMIRA_LIBFUZZER=ON &&
       cmake --build "$build" --target $(for t in $targets; do
         # The RTF target needs the documents library, which a build without it leaves out.
         [[ $t == rtf ]] && ! grep -q '^build fuzz/rtf_fuzz' "$build/build.ninja" 2>/dev/null && continue
         echo "${t}_fuzz"; done); } >"$build/build.log" 2>&1; then
  tail -40 "$build/build.log" >&2
  exit 1
fi

crashes="$build/crashes"
mkdir -p "$crashes"
table=()
status=0
for name in $targets; do
  program="$build/fuzz/${name}_fuzz"
  if [[ ! -x $program ]]; then
    echo "$name: not built (see $build/build.log)" >&2
    continue
  fi
  corpus="$build/corpus/$name"
  log="$build/fuzz-$name.log"
  mkdir -p "$corpus"
  before=$(find "$crashes" -name "$name-*" | wc -l)
  run_status=0
  started=$SECONDS
  (cd "$build" && "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
     -malloc_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$crashes/$name-" \
     "$corpus" "$top/fuzz/corpus/$name") >"$log" 2>&1 || run_status=$?

  # libFuzzer's "cov:" counts the edges reached; the final stats give the input rate.
  seed_edges=$(grep -m1 -o 'INITED cov: [0-9]*' "$log" | grep -o '[0-9]*$' || true)
  edges=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*$' || true)
  final_stat() { grep -o "stat::$1:[[:space:]]*[0-9]*" "$log" | grep -o '[0-9]*$' || true; }
  runs=$(final_stat number_of_executed_units)
  rate=$(final_stat average_exec_per_sec)
  findings=$(($(find "$crashes" -name "$name-*" | wc -l) - before))
  echo "$name: ${edges:-?} edges (seeds: ${seed_edges:-?}), ${runs:-?} inputs in" \
       "$((SECONDS - started)) s, ${rate:-?} inputs/second, $findings findings;" \
       "corpus $(find "$corpus" -type f | wc -l) files; log $log"
  table+=("$(printf '%-20s %8s %10s %9s' "$name" "${edges:-?}" "${rate:-?}" "$findings")")
  if ((run_status != 0)); then
    status=$run_status
    echo "$name: the run failed (exit $run_status):" >&2
    grep -E '^(==[0-9]+==ERROR|SUMMARY|.*runtime error|artifact_prefix|Test unit written)' "$log" >&2 || tail -20 "$log" >&2
  fi
done

if ((${#table[@]} > 1)); then
  echo
  printf '%-20s %8s %10s %9s\n' target edges inputs/s findings
  printf '%s\n' "${table[@]}"
fi
exit "$status"
