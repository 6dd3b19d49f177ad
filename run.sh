#!/usr/bin/env bash
# Installs what is missing, builds, and starts layerdesk. Without a display it runs
# on a virtual X display, saves a screenshot to build/layerdesk.png and exits.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
source "$root/scripts/setup.sh"

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$root/build/bin/layerdesk" "$@"
fi

shot="$root/build/layerdesk.png"
xvfb-run -a -s "-screen 0 1280x800x24" "$root/scripts/screenshot.sh" "$root/build/bin/layerdesk" "$shot"
echo "$shot"
