#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: engine tests headless,
# view tests under a virtual X server, D-Bus tests on a private session bus.
#   --sanitize  builds build-asan (AddressSanitizer + UBSan) and runs every test there;
#   --tsan      does the same with ThreadSanitizer in build-tsan;
#   --whole     runs each test program whole, in order and shuffled (scripts/whole-tests.sh).
# Arguments after the mode go to ctest (-L engine, -R Name, -j 3 ...). CMAKE_BUILD_PARALLEL_LEVEL
# and CTEST_PARALLEL_LEVEL bound the build's and the run's jobs (default: every core).
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Runs the command with the session the view and D-Bus tests need: a virtual X server, a private
# session bus and a runtime folder of its own.
in_test_session() {
  export QTWEBENGINE_DISABLE_SANDBOX=1
  runtime=$(mktemp -d)
  trap 'rm -rf "$runtime"' EXIT
  export XDG_RUNTIME_DIR="$runtime"
  dbus-run-session -- xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
}

# --whole [engine | display]: every test program (or those of the label) run as one process, in
# order and shuffled, in the same session as the ctest run (scripts/whole-tests.sh).
if [[ ${1:-} == --whole ]]; then
  bash "$top/scripts/setup.sh" "$top/build"
  in_test_session bash "$top/scripts/whole-tests.sh" "$top/build" "${2:-}"
  exit
fi

sanitizer= build="$top/build"
case "${1:-}" in
  --sanitize) sanitizer=address build="$top/build-asan"; shift ;;
  --tsan) sanitizer=thread build="$top/build-tsan"; shift ;;
  --help | -h) echo "usage: $0 [--sanitize | --tsan] [ctest arguments...] | --whole [engine | display]" >&2; exit 2 ;;
esac

if [[ -n $sanitizer ]]; then
  bash "$top/scripts/setup.sh" "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DYOMIRA_SANITIZE="$sanitizer"
  export TSAN_OPTIONS="suppressions=$top/tests/tsan.supp ${TSAN_OPTIONS:-}"
  # Leaks inside libraries outside the project, each named by its library (tests/lsan.supp).
  export LSAN_OPTIONS="suppressions=$top/tests/lsan.supp print_suppressions=0 ${LSAN_OPTIONS:-}"
  # With a display there, both the offscreen and the X11 platform open GLX, whose Mesa driver
  # leaves a block behind when it is unloaded at exit: its frames are gone by then, so no
  # suppression can name it. The tests draw in memory and need no GLX.
  export QT_QPA_OFFSCREEN_NO_GLX=1 QT_XCB_GL_INTEGRATION=none
else
  bash "$top/scripts/setup.sh" "$build"
  bash "$top/scripts/include-arrows.sh" >/dev/null # no include runs upward between src folders
fi

in_test_session \
  ctest --test-dir "$build" --output-on-failure -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}" "$@"
