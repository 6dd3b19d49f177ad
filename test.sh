#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test with CTest: first in the
# optimised tree build/, then once more built with AddressSanitizer, LeakSanitizer
# and UndefinedBehaviorSanitizer in build-asan/.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
source "$root/scripts/setup.sh"

ctest --test-dir "$root/build" --output-on-failure --parallel "$jobs" --timeout 600

sanitize="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
build_tree build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLAYERDESK_BUILD_BENCH=OFF \
  "-DCMAKE_C_FLAGS=$sanitize" "-DCMAKE_CXX_FLAGS=$sanitize" \
  "-DCMAKE_EXE_LINKER_FLAGS=$sanitize" "-DCMAKE_SHARED_LINKER_FLAGS=$sanitize"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
  LSAN_OPTIONS="suppressions=$root/tests/lsan.supp" \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$root/build-asan" --output-on-failure --parallel "$jobs" --timeout 900
