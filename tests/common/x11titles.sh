# Windows of the program found by their exact title, for the X tests that drive it with
# xdotool; sourced, with the program's process in $pid once it is started.

# The program's visible window of that exact title (compared here: xdotool's own pattern
# matching depends on the locale).
window_named() {
  local w
  for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null || true); do
    if [ "$(xdotool getwindowname "$w" 2>/dev/null || true)" = "$1" ]; then
      echo "$w"
      return 0
    fi
  done
}

# The window of that title, waited for up to 5 s; fails when none shows.
wait_window() {
  local found=""
  for _ in $(seq 1 50); do
    found="$(window_named "$1")"
    [ -n "$found" ] && { echo "$found"; return 0; }
    sleep 0.1
  done
  return 1
}

# Waits up to 5 s for the window of that title to close; fails when it stays.
wait_gone() {
  for _ in $(seq 1 50); do
    [ -z "$(window_named "$1")" ] && return 0
    sleep 0.1
  done
  return 1
}
