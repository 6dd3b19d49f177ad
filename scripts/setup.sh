#!/usr/bin/env bash
# Shared set-up of run.sh and test.sh: installs the Debian packages that are
# missing, then configures and builds the optimised tree in build/. run.sh installs what
# building and running need; test.sh (setup_with_tests=1) also what only the tests and
# benchmarks use.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Building, and running layerdesk (also headless: run.sh's screenshot on a virtual display).
packages=(
  cmake g++ make pkg-config
  qtbase5-dev qtbase5-dev-tools
  qttools5-dev qttools5-dev-tools qttranslations5-l10n
  lzma-dev liblzma-dev libzstd-dev libdeflate-dev libxxhash-dev
  fonts-dejavu-core fonts-wqy-microhei
  xvfb xauth xdotool
)
# Only tests and benchmarks: X window tests, validators, the Windows cross build, the fuzz
# tree, the install check's MIME lookup, the completion check.
test_packages=(
  libbenchmark-dev
  x11-utils imagemagick openbox wmctrl
  appstream desktop-file-utils
  gcc-mingw-w64-i686 gcc-mingw-w64-x86-64 wine64
  clang libclang-rt-14-dev
  abigail-tools
  shared-mime-info xdg-utils libglib2.0-bin bash-completion
)
if [ "${setup_with_tests:-0}" = 1 ]; then
  packages+=("${test_packages[@]}")
fi

missing=()
for pkg in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
  # A tree configured before may have left out what needed them (the benchmarks).
  reconfigure=1
fi

jobs="$(nproc 2>/dev/null || echo 2)"

# build_tree DIR [cmake options...]: configures DIR once, then builds it.
build_tree() {
  local dir="$1"
  shift
  if [ ! -f "$root/$dir/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$root/$dir" "$@"
  elif [ "${reconfigure:-0}" = 1 ]; then
    cmake -S "$root" -B "$root/$dir"
  fi
  cmake --build "$root/$dir" --parallel "$jobs"
}

build_tree build -DCMAKE_BUILD_TYPE=Release
