#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: engine tests headless,
# view tests under a virtual X server, D-Bus tests on a private session bus.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$top/build"

bash "$top/scripts/setup.sh" "$build"

export QTWEBENGINE_DISABLE_SANDBOX=1
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR="$runtime"
dbus-run-session -- xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
