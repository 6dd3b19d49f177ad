#!/usr/bin/env bash
# Writes the binary-interface baseline that the ABI tests (tests/abi) compare the built
# libraries with: the abidw description of every shared library of a release, and the
# headers that release installed for host programs.
#
#   scripts/abi-baseline.sh [COMMIT]     (default: 6abcb59, release 1.0)
#
# Run it only at a deliberate major version, after the soname (PROJECT_VERSION's major in
# CMakeLists.txt) was raised, with the commit of that release; then commit tests/abi/baseline.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
commit="${1:-6abcb59}"
baseline="$root/tests/abi/baseline"
libraries=(stashhandle datamodel protocol serializer LumivaneControls control)

for tool in abidw cmake; do
  command -v "$tool" >/dev/null || { echo "$tool not found (scripts/setup.sh installs it)" >&2; exit 1; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/src"
git -C "$root" archive "$commit" | tar -x -C "$work/src"

# The release's own build, with the debug information abidw reads the types from.
cmake -S "$work/src" -B "$work/build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS=-g \
  -DLAYERDESK_BUILD_TESTS=OFF -DLAYERDESK_BUILD_BENCH=OFF >/dev/null
cmake --build "$work/build" --parallel "${JOBS:-$(nproc 2>/dev/null || echo 2)}" >/dev/null
cmake --install "$work/build" --prefix "$work/prefix" --component stashhandle >/dev/null

rm -rf "$baseline"
mkdir -p "$baseline"
cp -r "$work/prefix/include" "$baseline/include"
for library in "${libraries[@]}"; do
  file="$(readlink -f "$work/build/lib/lib$library.so")"
  abidw --no-corpus-path --no-comp-dir-path --out-file "$baseline/lib$library.abi" "$file"
  # Paths of the temporary tree say nothing and change with every run.
  sed -i "s|$work/src/||g; s|$work/build/||g" "$baseline/lib$library.abi"
done
echo "$commit" >"$baseline/COMMIT"
echo "baseline of $commit written to $baseline"
