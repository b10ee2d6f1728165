#!/usr/bin/env bash
# Runs Yomira from a fresh Debian 12 machine: installs what is missing and builds (set-up),
# fills the data folder with the default dictionaries (once), then starts the program with the
# given arguments (a file, an http(s) address, or --lookup TEXT).
# Usage: bash scripts/run.sh [program arguments...]
# YOMIRA_BUILD: the build folder (default: build). YOMIRA_SKIP_SETUP=1 skips installing and
# building, for a tree that is built already.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${YOMIRA_BUILD:-"$top/build"}

if [[ "${YOMIRA_SKIP_SETUP:-0}" != 1 ]]; then
  bash "$top/scripts/setup.sh" "$build"
fi
bash "$top/scripts/default-dicts.sh" "$build"

program="$build/src/yomira"
if [[ ! -x "$program" ]]; then
  echo "run: $program is not built (run without YOMIRA_SKIP_SETUP, or build it)" >&2
  exit 1
fi
# The web engine refuses to start its sandbox as root and aborts.
if [[ $(id -u) == 0 ]]; then
  export QTWEBENGINE_DISABLE_SANDBOX=1
fi
exec "$program" "$@"
