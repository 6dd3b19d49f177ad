#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test with CTest.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
source "$root/scripts/setup.sh"

ctest --test-dir "$root/build" --output-on-failure --parallel "$jobs" --timeout 600
