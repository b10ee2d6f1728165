#!/usr/bin/env bash
# Prints the include arrows between the folders under src, one "from -> to count" line each,
# and exits non-zero when one runs upward against the layer order of cmake/SourceLayers.cmake
# (marked UPWARD, with every offending include listed on stderr). The order and the reading
# of includes are that file's: this is the check the build runs, with the arrows printed.
#   scripts/include-arrows.sh [source tree]    (default: this checkout)
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
tree=$(cd "${1:-$top}" && pwd)
qt_headers=$(qtpaths6 --query QT_INSTALL_HEADERS 2>/dev/null || true)
exec cmake "-DYOMIRA_SOURCE_DIR=$tree" "-DYOMIRA_QT_INCLUDE_ROOT=$qt_headers" \
  -DYOMIRA_PRINT_ARROWS=ON -P "$top/cmake/SourceLayers.cmake"
