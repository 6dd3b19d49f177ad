# The X session of a test script that drives the program with xdotool under a window manager;
# sourced at the start of the script, with the test's work folder in $work.
#
# x11_session SCREEN "TOOLS" ARGUMENTS...: on the first run, skips the test (77) when xvfb-run,
# xdotool, openbox or one of TOOLS is missing, empties $work and makes $work/home, and runs the
# script again with ARGUMENTS inside xvfb-run on a screen of SCREEN (as 1280x800), from a
# random first display number: other programs' xvfb-run -a at the same time would otherwise
# race for the same one. Inside, it starts openbox (its log in $work/openbox.log) and, on
# exit, ends it and the program whose process is in $pid.
x11_session() {
  local screen="$1" tools="$2"
  shift 2
  if [ "${LAYERDESK_X11_SESSION:-}" != 1 ]; then
    local tool
    for tool in xvfb-run xdotool openbox $tools; do
      if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIPPED: $tool is not installed, so no real X window with a window manager can be shown"
        exit 77
      fi
    done
    rm -rf "$work"
    mkdir -p "$work/home"
    LAYERDESK_X11_SESSION=1 exec xvfb-run -a -n $((RANDOM % 4000 + 200)) \
      -s "-screen 0 ${screen}x24" "$0" "$@"
  fi
  pid=""
  wm=""
  trap x11_session_end EXIT
  openbox >"$work/openbox.log" 2>&1 &
  wm=$!
  sleep 1
}

x11_session_end() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
}
