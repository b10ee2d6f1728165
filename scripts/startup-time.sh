#!/usr/bin/env bash
# Measures the application's start on warm data: seconds from launch to the main window being
# mapped, seconds from main() to the dictionary set being loaded (indexes already built; the
# log's mark "CDictOwner::LoadDicts out"), and the resident
# memory of the application and of the processes it started, 10 s after launch (a start that
# shows nothing within 60 s reads "none").
# With a search mode (begins, contains or ends), the settings make that the search mode and
# send look-up replies to the caller; the look-up "食べる" is asked over D-Bus from the start
# until it is answered (first_result_s: seconds from launch to that answer), then "水" and
# "water", and the memory is taken once the three are answered: resident and proportional
# megabytes of the application (Pss counts shared pages by their share).
# Usage: bash scripts/startup-time.sh [BUILD_FOLDER] [RUNS] [begins|contains|ends]
# STARTUP_SETTINGS holds more lines for the settings file, keys written as the file has them:
# STARTUP_SETTINGS='web%3AuseGraphicsCard=true' starts with GL for the web pages.
# The data folder is the user's ($XDG_DATA_HOME/Yomira, filled by scripts/default-dicts.sh);
# settings, state and runtime folders are fresh for every run, with the diagnostic log on (the
# load is read from its marks). Runs under xvfb-run and dbus-run-session when there is no
# display or session bus. The first run warms the caches and is not counted.
# Prints one line per run and the medians: "window_s dicts_s rss_mb helpers_mb", with a mode
# "window_s first_result_s rss_mb pss_mb helpers_mb".
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
runs=${2:-5}
mode=${3:-}
case $mode in
  "") ;;
  begins) mode_number=2 ;;
  contains) mode_number=1 ;;
  ends) mode_number=3 ;;
  *) echo "startup-time: the mode is begins, contains or ends, not $mode" >&2; exit 2 ;;
esac
program="$build/src/yomira"
[[ -x "$program" ]] || { echo "startup-time: $program is not built" >&2; exit 1; }

if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "${BASH_SOURCE[0]}" "$build" "$runs" $mode
fi
if [[ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]]; then
  exec dbus-run-session -- bash "${BASH_SOURCE[0]}" "$build" "$runs" $mode
fi
# The web engine refuses to start its sandbox as root and aborts.
[[ $(id -u) == 0 ]] && export QTWEBENGINE_DISABLE_SANDBOX=1

now() { date +%s.%N; }
# Resident megabytes of one process (0 when it is gone).
rss_mb() { awk '/^VmRSS:/ { printf "%.1f", $2 / 1024; found = 1 } END { if (!found) print 0 }' \
  "/proc/$1/status" 2>/dev/null || echo 0; }
# Proportional megabytes of one process.
pss_mb() { awk '/^Pss:/ { printf "%.1f", $2 / 1024; found = 1 } END { if (!found) print 0 }' \
  "/proc/$1/smaps_rollup" 2>/dev/null || echo 0; }
# One look-up over D-Bus; true once the application answered it.
look_up() {
  timeout 60 gdbus call --session --dest com.yomirax.Yomira --object-path /Yomira \
    --method com.yomirax.Yomira.searchInYomira startup-time "{'NSStringPboardType': <'$1'>}" \
    >/dev/null 2>&1
}
# Every process below the given one.
descendants() {
  local child
  for child in $(cat /proc/"$1"/task/*/children 2>/dev/null); do
    echo "$child"
    descendants "$child"
  done
}

# Whether a top-level window whose title begins with "Yomira" is mapped and viewable.
main_window_viewable() {
  local id
  for id in $(xwininfo -root -children 2>/dev/null | awk '/"Yomira/ { print $1 }'); do
    xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' && return 0
  done
  return 1
}

# One start: prints "window_s dicts_s rss_mb helpers_mb".
measure() {
  local scratch pid start window= dicts= log
  scratch=$(mktemp -d)
  mkdir -p "$scratch/config/com.yomirax" "$scratch/state" "$scratch/runtime"
  chmod 700 "$scratch/runtime"
  printf '[General]\ncommon%%3AsEnableLog=true\n' >"$scratch/config/com.yomirax/Yomira.ini"
  [[ -n $mode ]] && printf 'search%%3AshowCompound=%s\nplugin%%3AtranslateIn=1\n' "$mode_number" \
    >>"$scratch/config/com.yomirax/Yomira.ini"
  [[ -n ${STARTUP_SETTINGS:-} ]] && printf '%s\n' "$STARTUP_SETTINGS" \
    >>"$scratch/config/com.yomirax/Yomira.ini"
  log="$scratch/state/Yomira/yomira.log"
  start=$(now)
  XDG_CONFIG_HOME="$scratch/config" XDG_STATE_HOME="$scratch/state" \
    XDG_RUNTIME_DIR="$scratch/runtime" "$program" >"$scratch/out" 2>&1 &
  pid=$!
  local elapsed rss= helpers=0 child
  if [[ -n $mode ]]; then
    measure_searches
    return
  fi
  # Until both are seen and the memory is sampled at 10 s, or 60 s at most.
  while elapsed=$(awk -v n="$(now)" -v s="$start" 'BEGIN { printf "%.2f", n - s }') \
    && awk -v e="$elapsed" 'BEGIN { exit !(e < 60) }'; do
    if [[ -z $window ]] && main_window_viewable; then
      window=$elapsed
    fi
    # The log's marks count from main(); they are written in batches, so the mark's own time
    # is taken, not the time it appeared.
    [[ -z $dicts ]] && dicts=$(grep -oP 'CDictOwner::LoadDicts out: \K[0-9.]+' "$log" 2>/dev/null \
      | head -1 || true)
    if [[ -z $rss ]] && awk -v e="$elapsed" 'BEGIN { exit !(e >= 10) }'; then
      rss=$(rss_mb "$pid")
      for child in $(descendants "$pid"); do
        helpers=$(awk -v a="$helpers" -v b="$(rss_mb "$child")" 'BEGIN { printf "%.1f", a + b }')
      done
    fi
    [[ -n $window && -n $dicts && -n $rss ]] && break
    sleep 0.01
  done
  echo "${window:-none} ${dicts:-none} ${rss:-none} $helpers"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  rm -rf "$scratch"
}

# With a mode: "window_s first_result_s rss_mb pss_mb helpers_mb" of the start begun by
# measure (its variables are measure's).
measure_searches() {
  local first= pss word
  until look_up 食べる; do
    elapsed=$(awk -v n="$(now)" -v s="$start" 'BEGIN { printf "%.2f", n - s }')
    [[ -z $window ]] && main_window_viewable && window=$elapsed
    awk -v e="$elapsed" 'BEGIN { exit !(e >= 60) }' && break
    sleep 0.01
  done
  elapsed=$(awk -v n="$(now)" -v s="$start" 'BEGIN { printf "%.2f", n - s }')
  awk -v e="$elapsed" 'BEGIN { exit !(e < 60) }' && first=$elapsed
  until [[ -n $window ]] || ! kill -0 "$pid" 2>/dev/null \
    || awk -v n="$(now)" -v s="$start" 'BEGIN { exit !(n - s >= 60) }'; do
    main_window_viewable && window=$(awk -v n="$(now)" -v s="$start" 'BEGIN { printf "%.2f", n - s }')
    sleep 0.01
  done
  for word in 水 water; do
    look_up "$word" || true
  done
  rss=$(rss_mb "$pid")
  pss=$(pss_mb "$pid")
  for child in $(descendants "$pid"); do
    helpers=$(awk -v a="$helpers" -v b="$(rss_mb "$child")" 'BEGIN { printf "%.1f", a + b }')
  done
  echo "${window:-none} ${first:-none} $rss $pss $helpers"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  rm -rf "$scratch"
}

measure >/dev/null
results=()
for ((run = 1; run <= runs; ++run)); do
  line=$(measure)
  echo "run $run: $line"
  results+=("$line")
done
printf '%s\n' "${results[@]}" | awk '
  { columns = NF; for (i = 1; i <= NF; ++i) column[i, NR] = $i }
  END {
    n = NR
    printf "median:"
    for (i = 1; i <= columns; ++i) {
      for (j = 1; j <= n; ++j) v[j] = column[i, j]
      # insertion sort; "none" sorts as text after the numbers
      for (j = 2; j <= n; ++j) for (k = j; k > 1 && v[k - 1] > v[k]; --k) { t = v[k]; v[k] = v[k - 1]; v[k - 1] = t }
      printf " %s", v[int((n + 1) / 2)]
    }
    printf columns == 5 ? "  (window_s first_result_s rss_mb pss_mb helpers_mb)\n" \
      : "  (window_s dicts_s rss_mb helpers_mb)\n"
  }'
