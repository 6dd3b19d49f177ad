#!/usr/bin/env bash
# run_x11.sh TEST: runs the QtTest program TEST in a real X window under xvfb-run, on the
# xcb platform, so that xdotool's pointer and keys reach it as a user's would.
set -euo pipefail
if ! command -v xvfb-run >/dev/null 2>&1 || ! command -v xdotool >/dev/null 2>&1; then
  echo "SKIPPED: xvfb-run or xdotool is not installed, so no real X window can be shown"
  exit 77
fi
# No OpenGL integration: widgets need none, and the GL drivers keep what they allocate.
export QT_QPA_PLATFORM=xcb QT_XCB_GL_INTEGRATION=none
# A random first display number: other programs' xvfb-run -a at the same time would
# otherwise race for the same one.
exec xvfb-run -a -n $((RANDOM % 4000 + 200)) -s "-screen 0 1280x800x24" "$@"
