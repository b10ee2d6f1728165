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

source "$top/scripts/packages.sh"
install_missing_packages "${packages[@]}"

cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@"
cmake --build "$build"
