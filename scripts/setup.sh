#!/usr/bin/env bash
# Installs every Debian package Yomira needs (only the missing ones), then builds.
# Usage: bash scripts/setup.sh [build folder [cmake options...]]   (default: build)
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-"$top/build"}
shift $(($# > 0 ? 1 : 0))

packages=(
  # toolchain and tests
  cmake ninja-build pkg-config g++ ccache libgtest-dev libgmock-dev libbenchmark-dev
  # fuzzing (scripts/fuzz.sh): clang with its sanitizer and libFuzzer runtimes
  clang libclang-rt-dev
  # Qt 6
  qt6-base-dev qt6-webengine-dev qt6-pdf-dev qt6-multimedia-dev qt6-svg-dev
  qt6-tools-dev qt6-l10n-tools
  # C and C++ libraries
  libicu-dev libmecab-dev mecab-ipadic-utf8 libeb16-dev libtinyxml-dev libminizip-dev
  libmaa-dev libopencv-imgproc-dev libbz2-dev zlib1g-dev libespeak-ng-dev
  # run time: sound, headless display, session bus, Japanese fonts
  gstreamer1.0-plugins-good xvfb xauth dbus fonts-noto-cjk
  # dictionaries and character data
  edict enamdict kanjidic dict-freedict-jpn-eng dict-freedict-jpn-rus dict-freedict-eng-rus
  unicode-data
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=()
  [[ $(id -u) -eq 0 ]] || sudo=(sudo)
  "${sudo[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y "${missing[@]}"
fi

cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@"
cmake --build "$build"
