#!/usr/bin/env bash
# Builds the fuzz tree (clang; every library instrumented for libFuzzer, ASan and UBSan)
# and runs fuzz targets for a number of seconds each, starting from their committed seeds.
# Usage: bash scripts/fuzz.sh [--jobs N] NAME[,NAME...]|--all SECONDS
#        bash scripts/fuzz.sh [--jobs N] --replay NAME[,NAME...]|--all
#   e.g. bash scripts/fuzz.sh dictzip 600
#        bash scripts/fuzz.sh --all 600        every target in turn
#        taskset -c 5-7 bash scripts/fuzz.sh --jobs 3 --all 600
#                                              three at once, each pinned to one of the
#                                              cores the script may use (here 5, 6 and 7)
#        taskset -c 7 bash scripts/fuzz.sh --replay --all
#                                              each target once over its corpus, no fuzzing
# Then a table of target, edges, inputs/s, seconds run and findings. A run's rate depends on
# the inputs it happened to make; --replay runs every input of a target's corpus (the seeds
# and what earlier runs kept) once, three times, and gives the corpus's inputs, the processor
# seconds the quickest run took (the program's start, the quickest of three over an empty
# corpus, taken off) and inputs/s: the steady measure of what one input costs, to compare
# builds or machines on the same corpus.
# A run stops at an input that crashes, hangs (10 s) or allocates past 2 GB.
# New inputs collect in build-fuzz/corpus/NAME; a finding is written to build-fuzz/crashes/
# (build-fuzz/fuzz/NAME_fuzz FILE runs it again; commit it to fuzz/corpus/NAME with the fix,
# where ctest replays it).
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$top/build-fuzz"
all_targets=$(cd "$top/fuzz" && ls -- *_fuzz.cpp | sed 's/_fuzz\.cpp$//')

usage() {
  echo "usage: $0 [--jobs N] NAME[,NAME...]|--all SECONDS" >&2
  echo "       $0 [--jobs N] --replay NAME[,NAME...]|--all   (NAME: one of: $(echo $all_targets))" >&2
  exit 2
}
jobs=1
if [[ ${1:-} == --jobs ]]; then
  [[ ${2:-} =~ ^[1-9][0-9]*$ ]] || usage
  jobs=$2
  shift 2
fi
replay=false
if [[ ${1:-} == --replay ]]; then
  replay=true
  shift
  (($# == 1)) || usage
else
  (($# == 2)) && [[ $2 =~ ^[0-9]+$ ]] || usage
  seconds=$2
fi
if [[ $1 == --all ]]; then
  targets=$all_targets
else
  targets=${1//,/ }
  targets=$(for t in $targets; do echo "${t%_fuzz}"; done)
  for t in $targets; do
    if [[ ! -f "$top/fuzz/${t}_fuzz.cpp" ]]; then
      echo "no fuzz target '$t' (fuzz/${t}_fuzz.cpp)" >&2
      exit 2
    fi
  done
fi

# The cores this script may run on ("2,5-7" → 2 5 6 7); each parallel run gets one.
cores=()
IFS=, read -ra ranges < <(grep -oP '^Cpus_allowed_list:\s*\K.*' /proc/self/status)
for range in "${ranges[@]}"; do
  for ((core = ${range%-*}; core <= ${range#*-}; core++)); do cores+=("$core"); done
done
if ((jobs > ${#cores[@]})); then
  echo "--jobs $jobs: only ${#cores[@]} cores allowed (${cores[*]})" >&2
  exit 2
fi

# clang with its sanitizer and libFuzzer runtimes: only fuzzing needs them.
source "$top/scripts/packages.sh"
install_missing_packages clang libclang-rt-dev

# The build's output goes to a log (clang warns where g++ does not); shown when it fails.
# Ninja alone would start a compiler per core of the machine, whatever cores this script was
# given: the build takes CMAKE_BUILD_PARALLEL_LEVEL jobs, or one per core it may use.
build_jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-${#cores[@]}}
mkdir -p "$build"
echo "building the fuzz targets in $build ..."
if ! { cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
         -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DYOMIRA_LIBFUZZER=ON &&
       cmake --build "$build" --parallel "$build_jobs" --target $(for t in $targets; do
         # The RTF target needs the documents library, which a build without it leaves out.
         [[ $t == rtf ]] && ! grep -q '^build fuzz/rtf_fuzz' "$build/build.ninja" 2>/dev/null && continue
         echo "${t}_fuzz"; done); } >"$build/build.log" 2>&1; then
  tail -40 "$build/build.log" >&2
  exit 1
fi

crashes="$build/crashes"
mkdir -p "$crashes"

# The sanitizer options of a target, ahead of any in the caller's ASAN_OPTIONS (which win).
# Freed memory waits in a quarantine of 8 MB instead of ASan's 256 MB: until a quarantine
# fills, every allocation gets fresh pages, and the page faults, zeroing and cold caches took
# a third of a replay's time at 256 MB; at 32 MB a replay still took a fifth to a third more
# processor time than at 8 MB (EDICT index build, EPWING book, key index). The quarantine is at
# least twice what one input of the target allocates in all (the largest of the grown
# corpora, summed with -trace_malloc: 1.3 MB at most, but 6.7 MB for an EPWING book and 17
# and 22 MB for the EDICT index build and formatting), so memory freed within an input is
# still poisoned when the input uses it again, and so is what the last inputs before it freed.
# Memory that leaves the quarantine stays mapped for the next allocations instead of being
# handed back to the system every few seconds: handing it back cost a madvise per size class
# and a page fault per page when it was used again (6-7 % of a StarDict run's time). It
# changes nothing in what is caught and keeps the peak about 100 MB higher, far below
# -rss_limit_mb.
asan_options() {
  local quarantine=8
  case $1 in
    epwing_book) quarantine=16 ;;
    edict_index_build) quarantine=36 ;;
    edict_format) quarantine=48 ;;
  esac
  echo "quarantine_size_mb=$quarantine:allocator_release_to_os_interval_ms=-1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
}

# Fuzzes or replays one target (on the core given, "" for any) and leaves its table row in
# fuzz-NAME.row or replay-NAME.row; fails when the run stopped at a finding. The two steps
# below read its locals.
one_target() {
  local name=$1 core=$2 kind=fuzz
  $replay && kind=replay
  local program="$build/fuzz/${name}_fuzz"
  local row="$build/$kind-$name.row"
  rm -f "$row"
  if [[ ! -x $program ]]; then
    echo "$name: not built (see $build/build.log)" >&2
    return 0
  fi
  local corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  # What the program is started with: its core, if any, and its sanitizer options.
  local launch=()
  [[ -n $core ]] && launch=(taskset -c "$core")
  launch+=(env "ASAN_OPTIONS=$(asan_options "$name")")
  if $replay; then replay_target; else run_target; fi
}

run_target() {
  local log="$build/fuzz-$name.log"
  local before run_status=0 started=$SECONDS
  before=$(find "$crashes" -name "$name-*" | wc -l)
  # -print_funcs=0: naming each newly reached function starts the symbolizer on a large
  # binary, which early in a run costs more time than the inputs.
  # -reload=0: each target is the only writer of its corpus folder, so looking for inputs
  # another process added finds none; it costs a listing and a stat of each of the folder's
  # thousands of files every second in which the run kept or reduced an input.
  (cd "$build" && "${launch[@]}" "$program" -max_total_time="$seconds" -timeout=10 -reload=0 \
     -rss_limit_mb=2048 -malloc_limit_mb=2048 -print_final_stats=1 -print_funcs=0 \
     -artifact_prefix="$crashes/$name-" "$corpus" "$top/fuzz/corpus/$name") >"$log" 2>&1 ||
    run_status=$?
  local took=$((SECONDS - started))

  # libFuzzer's "cov:" counts the edges reached; the final stats give the input rate.
  local seed_edges edges runs rate findings
  seed_edges=$(grep -m1 -o 'INITED cov: [0-9]*' "$log" | grep -o '[0-9]*$' || true)
  edges=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*$' || true)
  final_stat() { grep -o "stat::$1:[[:space:]]*[0-9]*" "$log" | grep -o '[0-9]*$' || true; }
  runs=$(final_stat number_of_executed_units)
  rate=$(final_stat average_exec_per_sec)
  findings=$(($(find "$crashes" -name "$name-*" | wc -l) - before))
  echo "$name: ${edges:-?} edges (seeds: ${seed_edges:-?}), ${runs:-?} inputs in" \
       "$took s, ${rate:-?} inputs/second, $findings findings;" \
       "corpus $(find "$corpus" -type f | wc -l) files; log $log"
  printf '%-20s %8s %10s %8s %9s\n' "$name" "${edges:-?}" "${rate:-?}" "$took" "$findings" >"$row"
  if ((run_status != 0)); then
    echo "$name: the run failed (exit $run_status):" >&2
    grep -E '^(==[0-9]+==ERROR|SUMMARY|.*runtime error|artifact_prefix|Test unit written)' "$log" >&2 || tail -20 "$log" >&2
    return "$run_status"
  fi
}

# Each input of the corpus once.
replay_target() {
  local empty="$build/replay-empty"
  mkdir -p "$empty"
  local inputs start_up took run_status=0
  inputs=$(find "$corpus" "$top/fuzz/corpus/$name" -type f | wc -l)
  # -runs=0 runs each input of the folders once and writes nothing into them. Its processor
  # seconds (user and system), which other load on the core changes less than the wall time.
  # -entropic=0: the entropic schedule counts how often each feature was seen, to choose which
  # input to mutate next; a replay mutates nothing, and the counting took a fifth of the time
  # of targets that reach many edges per input.
  timed() {
    local TIMEFORMAT='%3U %3S' times
    times=$({ time (cd "$build" && "${launch[@]}" "$program" -runs=0 -entropic=0 -timeout=10 \
      -rss_limit_mb=2048 -malloc_limit_mb=2048 -print_funcs=0 "$@" \
      >"$build/replay-$name.log" 2>&1); } 2>&1) || return
    awk -v times="$times" 'BEGIN { split(times, t, " "); printf "%.3f", t[1] + t[2] }'
  }
  # The least of three timings, of the start-up over an empty folder (after one that fills the
  # file cache) and of the corpus: on a loaded machine a single start-up varied from 0.3 to
  # 1 s, more than a small corpus's inputs take, and other work only ever adds time.
  least_of_three() {
    local least= one
    for _ in 1 2 3; do
      one=$(timed "$@") || return
      least=$(awk -v a="${least:-$one}" -v b="$one" 'BEGIN { printf "%.3f", (b < a ? b : a) }')
    done
    echo "$least"
  }
  timed "$empty" >/dev/null && start_up=$(least_of_three "$empty") &&
    took=$(least_of_three "$corpus" "$top/fuzz/corpus/$name") || run_status=$?
  if ((run_status != 0)); then
    echo "$name: the replay failed (exit $run_status); log $build/replay-$name.log" >&2
    return "$run_status"
  fi
  local rate
  read -r took rate < <(awk -v all="$took" -v start="$start_up" -v inputs="$inputs" \
    'BEGIN { t = all - start; if (t < 0.001) t = 0.001; printf "%.2f %d\n", t, inputs / t }')
  echo "$name: $inputs inputs in $took s (processor seconds; start-up $start_up s taken off), $rate inputs/second"
  printf '%-20s %8s %10s %10s\n' "$name" "$inputs" "$took" "$rate" >"$row"
}

# --jobs N: N workers, each pinned to its own core, take every N-th target.
read -ra queue <<<"$(echo $targets)"
status=0
if ((jobs == 1)); then
  for name in "${queue[@]}"; do one_target "$name" "" || status=$?; done
else
  workers=()
  for ((worker = 0; worker < jobs; worker++)); do
    (
      worker_status=0
      for ((i = worker; i < ${#queue[@]}; i += jobs)); do
        one_target "${queue[i]}" "${cores[worker]}" || worker_status=$?
      done
      exit "$worker_status"
    ) &
    workers+=($!)
  done
  for pid in "${workers[@]}"; do wait "$pid" || status=$?; done
fi

if ((${#queue[@]} > 1)); then
  echo
  if $replay; then
    printf '%-20s %8s %10s %10s\n' target inputs cpu-s inputs/s
    for name in "${queue[@]}"; do cat "$build/replay-$name.row" 2>/dev/null || true; done
  else
    printf '%-20s %8s %10s %8s %9s\n' target edges inputs/s seconds findings
    for name in "${queue[@]}"; do cat "$build/fuzz-$name.row" 2>/dev/null || true; done
  fi
fi
exit "$status"
