#!/usr/bin/env bash
# Compares a whole yomira-search call with sdcv on the same dictionary, freedict-jpn-eng as
# scripts/default-dicts.sh converted it into the user's data folder: yomira-search reads a
# scratch data folder that holds only it (and the kanji dictionary the program always adds),
# sdcv the same three files. The two are called in turn for each word, RUNS times, and the
# wall-clock medians and 95th percentiles are printed with the ratio of the medians, and under
# them what each side printed for the word (bytes, and entries: the counts in yomira-search's
# dictionary headings, sdcv's "Found N items"). yomira-search lists every headword that begins
# with the word, sdcv the word's own entry: a ratio compares the same work only where both print
# the same entries, and a line where they do not says so. A word that either program does not
# find is left out with a note: a miss would be timed against a hit. A last line times
# yomira-search called without a word (a usage error, before any dictionary is read): the start
# of the process alone (loader, Qt, static data), which every call pays whatever it searches.
# Usage: bash scripts/compare-sdcv.sh [BUILD_FOLDER] [RUNS] [WORD...]
# (default: build, 20 runs, 水 食べる 日本 図書館員 美しい: headwords of the dictionary; no
# other headword begins with the last three, so both programs print just that entry). With
# BASELINE=<another build folder> in the environment, that build's yomira-search is timed in
# the same turns too (a before/after pair measured under the same load), each of its lines
# marked "baseline", and its output counted beside the other's. sdcv comes with
# scripts/setup.sh; this script installs nothing. Both read links to the converted files in a
# scratch folder, so the index and cache files they write stay out of the user's data folder.
# Times are taken in microseconds: whole milliseconds would round a call of a few away and with
# it the ratio.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
runs=${2:-20}
shift $(($# < 2 ? $# : 2))
words=("$@")
((${#words[@]})) || words=(水 食べる 日本 図書館員 美しい)
search="$build/tools/search/yomira-search"
[[ -x $search ]] || { echo "compare-sdcv: $search is not built" >&2; exit 1; }
baseline=""
if [[ -n ${BASELINE:-} ]]; then
  baseline="$(cd "$BASELINE" && pwd)/tools/search/yomira-search"
  [[ -x $baseline ]] || { echo "compare-sdcv: $baseline is not built" >&2; exit 1; }
fi
freedict="${XDG_DATA_HOME:-$HOME/.local/share}/Yomira/Dicts/stardict/freedict-jpn-eng"
[[ -f $freedict/freedict-jpn-eng.ifo ]] \
  || { echo "compare-sdcv: no $freedict: run scripts/default-dicts.sh" >&2; exit 1; }
command -v sdcv >/dev/null \
  || { echo "compare-sdcv: no sdcv: run scripts/setup.sh (it installs sdcv)" >&2; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
data="$scratch/data"
mkdir -p "$scratch/dic" "$scratch/home" "$data/Dicts/stardict/freedict-jpn-eng"
for file in "$freedict"/freedict-jpn-eng.{ifo,idx,dict.dz}; do
  ln -s "$file" "$scratch/dic/"
  ln -s "$file" "$data/Dicts/stardict/freedict-jpn-eng/"
done
sdcv_call() {
  HOME="$scratch/home" XDG_CACHE_HOME="$scratch/home" \
    sdcv --non-interactive --only-data-dir --data-dir "$scratch/dic" --utf8-input --utf8-output "$1"
}
yomira_call() {
  "$1" --data "$data" "${@:2}"
}
# Microseconds the command takes, its output discarded. The shell's own clock: a date process
# per reading would be timed with the call.
microseconds() {
  local start end
  start=${EPOCHREALTIME/[.,]/}
  "$@" >/dev/null 2>&1 || true
  end=${EPOCHREALTIME/[.,]/}
  echo $((end - start))
}
# Each program writes its index or cache once; neither program's first call is counted. A
# word must be found by both (yomira-search ends with 0, sdcv says "Found").
found=()
for word in "${words[@]}"; do
  sdcv_found=0 yomira_found=0
  sdcv_call "$word" 2>/dev/null | grep -q '^Found ' && sdcv_found=1
  yomira_call "$search" "$word" >/dev/null 2>&1 && yomira_found=1
  [[ -z $baseline ]] || yomira_call "$baseline" "$word" >/dev/null 2>&1 || true
  if ((sdcv_found && yomira_found)); then
    found+=("$word")
  else
    echo "compare-sdcv: $word left out: found by sdcv $sdcv_found, by yomira-search $yomira_found" >&2
  fi
done
((${#found[@]})) || { echo "compare-sdcv: no word found by both" >&2; exit 1; }
# "median p95" in milliseconds of the microseconds on standard input.
summary() {
  sort -n | awk '{ v[NR] = $1 } END {
    p95 = int(NR * 0.95 + 0.999); if (p95 < 1) p95 = 1
    printf "%.2f %.2f\n", v[int((NR + 1) / 2)] / 1000, v[p95] / 1000 }'
}
# Entries in yomira-search's output: the sum of its dictionary headings' counts, "NAME (1
# entry)", "NAME (N entries)" or "NAME (N of M found entries)", the name in upper case.
yomira_entries() {
  awk 'match($0, /\([0-9]+ (entry|entries|of [0-9]+ found entries)\)$/) \
         && substr($0, 1, RSTART - 1) !~ /[a-z]/ { sum += substr($0, RSTART + 1) + 0 }
       END { print sum + 0 }'
}
# Entries in sdcv's output: its "Found N items" line.
sdcv_entries() {
  awk '/^Found [0-9]+ items/ { sum += $2 } END { print sum + 0 }'
}
# "B bytes, E entries" of the output the command prints, E counted by the function named.
output_size() {
  local count=$1
  shift
  "$@" >"$scratch/output" 2>/dev/null || true
  local entries noun=entries
  entries=$($count <"$scratch/output")
  ((entries != 1)) || noun=entry
  echo "$(wc -c <"$scratch/output" | tr -d ' ') bytes, $entries $noun"
}
# "  output: yomira-search ...; sdcv ...": the word's outputs, of calls after the timed ones
# (sdcv's first call adds a note that it wrote its cache), and a note when the entries differ.
report_output() {
  local yomira sdcv line
  yomira=$(output_size yomira_entries yomira_call "$search" "$1")
  sdcv=$(output_size sdcv_entries sdcv_call "$1")
  line="  output: yomira-search $yomira"
  [[ -z $baseline ]] || line+=" (baseline $(output_size yomira_entries yomira_call "$baseline" "$1"))"
  line+="; sdcv $sdcv"
  [[ ${yomira#*, } == "${sdcv#*, }" ]] || line+=": not the same entries"
  echo "$line"
}
# "<label>: yomira-search M / P ms, sdcv M / P ms (median / p95), ratio R" from the files.
report() {
  local yomira_median yomira_p95 sdcv_median sdcv_p95
  read -r yomira_median yomira_p95 < <(summary <"$2")
  read -r sdcv_median sdcv_p95 < <(summary <"$scratch/sdcv")
  awk -v w="$1" -v ym="$yomira_median" -v yp="$yomira_p95" -v sm="$sdcv_median" \
    -v sp="$sdcv_p95" 'BEGIN { printf "%s: yomira-search %.2f / %.2f ms, sdcv %.2f / %.2f ms (median / p95), ratio %.2f\n",
      w, ym, yp, sm, sp, (sm > 0 ? ym / sm : 0) }'
}
for word in "${found[@]}"; do
  : >"$scratch/yomira" && : >"$scratch/sdcv" && : >"$scratch/baseline"
  for ((run = 0; run < runs; ++run)); do
    microseconds yomira_call "$search" "$word" >>"$scratch/yomira"
    microseconds sdcv_call "$word" >>"$scratch/sdcv"
    [[ -z $baseline ]] || microseconds yomira_call "$baseline" "$word" >>"$scratch/baseline"
  done
  report "$word" "$scratch/yomira"
  [[ -z $baseline ]] || report "$word (baseline)" "$scratch/baseline"
  report_output "$word"
done
: >"$scratch/start" && : >"$scratch/baseline"
for ((run = 0; run < runs; ++run)); do
  microseconds yomira_call "$search" >>"$scratch/start"
  [[ -z $baseline ]] || microseconds yomira_call "$baseline" >>"$scratch/baseline"
done
read -r start_median start_p95 < <(summary <"$scratch/start")
echo "start alone (no word, a usage error): yomira-search $start_median / $start_p95 ms (median / p95)"
if [[ -n $baseline ]]; then
  read -r start_median start_p95 < <(summary <"$scratch/baseline")
  echo "start alone (baseline): yomira-search $start_median / $start_p95 ms (median / p95)"
fi
