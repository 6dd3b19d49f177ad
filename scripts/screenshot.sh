#!/usr/bin/env bash
# screenshot.sh PROGRAM OUTPUT.png: starts PROGRAM on the current X display, waits
# for its window, saves a picture of it, and ends the program.
set -euo pipefail
program="$1"
output="$2"
here="$(cd "$(dirname "$0")" && pwd)"
grab="$(dirname "$program")/screenshot"

QT_QPA_PLATFORM=xcb "$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true' EXIT

window=""
for _ in $(seq 1 100); do
  window="$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | tail -n 1 || true)"
  [ -n "$window" ] && break
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "screenshot: $program exited before showing a window" >&2
    exit 1
  fi
  sleep 0.1
done
if [ -z "$window" ]; then
  echo "screenshot: no window of $program appeared" >&2
  exit 1
fi
sleep 1
QT_QPA_PLATFORM=xcb "$grab" "$window" "$output"
