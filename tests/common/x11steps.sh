# Steps shared by the X tests that drive the program with xdotool; sourced after the
# program was started, with its path in $program and its process in $pid.

fail() {
  echo "FAIL: $*"
  exit 1
}

# A picture of one window, taken with the screenshot helper built beside the program.
grab() { QT_QPA_PLATFORM=xcb "$(dirname "$program")/screenshot" "$@"; }

# The newest visible window of the program whose name matches, waited for.
window_named() {
  local found=""
  for _ in $(seq 1 100); do
    found="$(xdotool search --all --onlyvisible --pid "$pid" --name "$1" 2>/dev/null | tail -n 1 || true)"
    [ -n "$found" ] && break
    sleep 0.1
  done
  [ -n "$found" ] || fail "no window named '$1' appeared"
  echo "$found"
}

# Sets X and Y to the window's position on the screen.
position_of() {
  # xwininfo gives the client's place on the screen, also inside a window manager's frame.
  local info
  info="$(xwininfo -id "$1")"
  X="$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")"
  Y="$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")"
}

# A click at a screen position (button 1 unless a third argument names another).
click() {
  xdotool mousemove "$1" "$2" click "${3:-1}"
  sleep 0.4
}
