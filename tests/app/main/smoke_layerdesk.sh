#!/usr/bin/env bash
# smoke_layerdesk.sh PROGRAM OUTPUT.png: runs PROGRAM under xvfb-run on the xcb platform,
# waits for its window and checks that a non-empty screenshot of it was saved.
set -euo pipefail
program="$1"
output="$2"
root="$(cd "$(dirname "$0")/../../.." && pwd)"

if ! command -v xvfb-run >/dev/null 2>&1 || ! command -v xdotool >/dev/null 2>&1; then
  echo "SKIPPED: xvfb-run or xdotool is not installed, so no real X window can be shown"
  exit 77
fi

rm -f "$output"
xvfb-run -a -s "-screen 0 1280x800x24" "$root/scripts/screenshot.sh" "$program" "$output"
size=$(stat -c %s "$output")
if [ "$size" -lt 1000 ]; then
  echo "screenshot $output is only $size bytes"
  exit 1
fi
echo "window shown; screenshot saved to $output ($size bytes)"
