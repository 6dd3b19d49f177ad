#!/usr/bin/env bash
# Cross-builds LZMA.dll for 32- and 64-bit Windows with MinGW-w64, checks that each
# exports exactly LzmaCompress and LzmaUncompress by those names, and where Wine
# runs, loads the 64-bit DLL by name from a Windows program and round-trips a buffer.
# Usage: check_dll.sh LZMA_SOURCE_DIR LZMA_SDK_DIR WORK_DIR. Exit 77: skipped.
set -uo pipefail
source_dir="$1" sdk_dir="$2" work="$3"
here="$(cd "$(dirname "$0")" && pwd)"
expected=$'LzmaCompress\nLzmaUncompress'
built=0 failed=0
mkdir -p "$work" || exit 1

exports_of() {
  "$1-objdump" -p "$2" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' \
    | sed -n 's/^\s*\[ *[0-9]*\] //p' | sort
}

for triplet in i686-w64-mingw32 x86_64-w64-mingw32; do
  if ! command -v "$triplet-gcc" >/dev/null; then
    echo "skip $triplet: $triplet-gcc not installed (scripts/setup.sh installs it)"
    continue
  fi
  dir="$work/$triplet"
  rm -rf "$dir"
  if ! { cmake -S "$here" -B "$dir" -DCMAKE_TOOLCHAIN_FILE="$here/toolchain.cmake" \
    -DMINGW_TRIPLET="$triplet" -DLZMA_SOURCE_DIR="$source_dir" -DLZMA_SDK_DIR="$sdk_dir" \
    && cmake --build "$dir"; } >"$dir.log" 2>&1; then
    echo "FAIL $triplet: the cross build failed:"; cat "$dir.log"; failed=1; continue
  fi
  built=1
  if grep -qi 'warning' "$dir.log"; then
    echo "FAIL $triplet: the cross build warns:"; grep -i warning "$dir.log"; failed=1
  fi
  names="$(exports_of "$triplet" "$dir/bin/LZMA.dll")"
  if [ "$names" != "$expected" ]; then
    echo "FAIL $triplet: LZMA.dll exports:"; echo "$names"; failed=1
  else
    echo "ok $triplet: LZMA.dll exports exactly LzmaCompress and LzmaUncompress"
  fi
done

# Wine: the 64-bit loader only (32-bit programs need Debian's wine32 as well).
wine=""
for candidate in wine64 /usr/lib/wine/wine64; do
  command -v "$candidate" >/dev/null && { wine="$(command -v "$candidate")"; break; }
done
if [ -z "$wine" ]; then
  echo "skip the Windows round trip: Wine is not installed"
elif [ -f "$work/x86_64-w64-mingw32/bin/lzmaroundtrip.exe" ]; then
  prefix="$work/wineprefix"
  if output="$(cd "$work/x86_64-w64-mingw32/bin" && WINEPREFIX="$prefix" WINEDEBUG=-all \
    timeout 120 "$wine" ./lzmaroundtrip.exe 2>/dev/null)" && [[ "$output" == *"round trip ok"* ]]; then
    echo "ok x86_64 under Wine: $output"
  else
    echo "FAIL x86_64 under Wine: ${output:-no output}"; failed=1
  fi
fi

[ "$failed" -ne 0 ] && exit 1
[ "$built" -eq 0 ] && { echo "skipped: no MinGW-w64 cross compiler"; exit 77; }
exit 0
