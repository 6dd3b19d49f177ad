#!/usr/bin/env bash
# Shared set-up of run.sh and test.sh: installs the Debian packages that are
# missing, then configures and builds the optimised tree in build/.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

packages=(
  cmake g++ make pkg-config
  qtbase5-dev qtbase5-dev-tools
  libbenchmark-dev
  lzma-dev liblzma-dev libzstd-dev libdeflate-dev libxxhash-dev
  xvfb xauth xdotool x11-utils imagemagick openbox wmctrl
  fonts-dejavu-core fonts-wqy-microhei
  qttools5-dev qttools5-dev-tools qttranslations5-l10n
  appstream desktop-file-utils
  gcc-mingw-w64-i686 gcc-mingw-w64-x86-64 wine64
  clang libclang-rt-14-dev
)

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
fi

jobs="$(nproc 2>/dev/null || echo 2)"

# build_tree DIR [cmake options...]: configures DIR once, then builds it.
build_tree() {
  local dir="$1"
  shift
  if [ ! -f "$root/$dir/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$root/$dir" "$@"
  fi
  cmake --build "$root/$dir" --parallel "$jobs"
}

build_tree build -DCMAKE_BUILD_TYPE=Release
