#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test with CTest: first in the
# optimised tree build/, then once more built with AddressSanitizer, LeakSanitizer
# and UndefinedBehaviorSanitizer in build-asan/; where clang with libFuzzer is present,
# the fuzz targets of tests/fuzz are built in build-fuzz/ and each runs for a few seconds.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
# Everything the tests use is installed too (CI runs this on a fresh machine).
setup_with_tests=1
source "$root/scripts/setup.sh"

# The programs the tests start keep their user settings (recent projects, the composition's
# frame) in a folder of this run, not in the user's own.
XDG_CONFIG_HOME="$(mktemp -d)"
export XDG_CONFIG_HOME
trap 'rm -rf "$XDG_CONFIG_HOME"' EXIT

ctest --test-dir "$root/build" --output-on-failure --parallel "$jobs" --timeout 600

sanitize="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
build_tree build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLAYERDESK_BUILD_BENCH=OFF \
  "-DCMAKE_C_FLAGS=$sanitize" "-DCMAKE_CXX_FLAGS=$sanitize" \
  "-DCMAKE_EXE_LINKER_FLAGS=$sanitize" "-DCMAKE_SHARED_LINKER_FLAGS=$sanitize"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
  LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0" \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$root/build-asan" --output-on-failure --parallel "$jobs" --timeout 900

# The fuzz tree: clang, libFuzzer and the sanitizers, only the fuzz targets built.
probe="$(mktemp -d)"
if command -v clang++ >/dev/null 2>&1 \
  && echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char *, unsigned long) { return 0; }' \
    | clang++ -x c++ -fsanitize=fuzzer - -o "$probe/probe" >/dev/null 2>&1; then
  fuzz="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
  if [ ! -f "$root/build-fuzz/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$root/build-fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DLAYERDESK_BUILD_FUZZ=ON -DLAYERDESK_BUILD_BENCH=OFF \
      "-DCMAKE_C_FLAGS=$fuzz" "-DCMAKE_CXX_FLAGS=$fuzz" \
      "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined" \
      "-DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=address,undefined"
  fi
  cmake --build "$root/build-fuzz" --parallel "$jobs" --target fuzzers
  ctest --test-dir "$root/build-fuzz" -L fuzz --output-on-failure --timeout 300
else
  echo "clang with libFuzzer not found: the fuzz targets are not built"
fi
rm -rf "$probe"
