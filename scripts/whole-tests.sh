#!/usr/bin/env bash
# Runs every test program of a build as one process, all its tests in order, then shuffled
# three times: a test that leans on what an earlier test left behind, or on being alone in its
# process, fails here while ctest (a process per test) passes it.
# Usage: bash scripts/whole-tests.sh <build folder> [engine | display]
#   engine: only the programs without windows (their real-data tests included); display: only
#   those with windows. Run inside the session scripts/test.sh makes (X server, private bus).
# WHOLE_TESTS_JOBS programs run at once (default: every core); WHOLE_TESTS_SEED fixes the shuffle;
# WHOLE_TESTS_PROGRAMS (names, e.g. "yomira_study_tests yomira_mainwindow_tests") runs only those.
set -euo pipefail
build=${1:?usage: $0 <build folder> [engine | display]}
kind=${2:-}
list="$build/test-programs.tsv"
[[ -s $list ]] || { echo "$list is missing: build first" >&2; exit 2; }

# The EPWING books some programs read are made by a ctest fixture.
ctest --test-dir "$build" --output-on-failure -R '^epwing_test_books$' >/dev/null

logs=$(mktemp -d)
seed=${WHOLE_TESTS_SEED:-$RANDOM}
# A whole program of real-data tests takes minutes; a hang must not hold the run for good.
limit=${WHOLE_TESTS_TIMEOUT:-3600}

# Runs the program in its folder on its platform, as-is and then shuffled; the log keeps the
# output of a failed run.
run_program() {
  local setting=$1 folder=$2 program=$3 name log
  name=$(basename "$program")
  log="$logs/$name.log"
  for run in "" "--gtest_shuffle --gtest_repeat=3 --gtest_random_seed=$seed"; do
    # shellcheck disable=SC2086 # the run's options are separate words
    if ! (cd "$folder" && env "$setting" timeout --kill-after=30 "$limit" "$program" \
        --gtest_brief=1 $run) >"$log" 2>&1; then
      echo "FAILED $name ${run:-(in order)}"
      grep -E '^\[  FAILED  \]' "$log" | sort -u | sed 's/^/  /'
      echo "  log: $log"
      return 1
    fi
  done
  echo "passed $name"
}

failures=0
jobs=${WHOLE_TESTS_JOBS:-$(nproc)}
running=0
while IFS=$'\t' read -r label setting folder program; do
  [[ -z $kind || $label == "$kind" ]] || continue
  [[ -z ${WHOLE_TESTS_PROGRAMS:-} || " $WHOLE_TESTS_PROGRAMS " == *" $(basename "$program") "* ]] ||
    continue
  if ((running >= jobs)); then
    wait -n || failures=$((failures + 1))
    running=$((running - 1))
  fi
  run_program "$setting" "$folder" "$program" &
  running=$((running + 1))
done <"$list"
while ((running > 0)); do
  wait -n || failures=$((failures + 1))
  running=$((running - 1))
done

echo "shuffle seed $seed: $failures program(s) failed"
((failures == 0)) && rm -rf "$logs"
((failures == 0))
