#!/usr/bin/env bash
# smoke_layerdesk.sh PROGRAM OUTPUT.png: runs PROGRAM in a real X window under Xvfb (xcb
# platform). Checks that the window draws (a screenshot, saved to OUTPUT.png, shows the
# toolbar's and the canvas's colours where they belong) and that the keys Esc, Return and
# keypad Enter, typed into the window, leave it open, while Esc still closes a dialog it opens.
set -euo pipefail
program="$1"
output="$2"

for tool in xvfb-run xdotool convert; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIPPED: $tool is not installed, so no real X window can be shown and checked"
    exit 77
  fi
done

if [ "${3:-}" != "--in-x" ]; then
  rm -f "$output"
  # A random first display number: another program's xvfb-run -a at the same time would
  # otherwise race for the same one.
  exec xvfb-run -a -n $((RANDOM % 4000 + 200)) -s "-screen 0 1280x800x24" "$0" "$program" "$output" --in-x
fi

# On the virtual display from here on.
grab="$(dirname "$program")/screenshot"
QT_QPA_PLATFORM=xcb "$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true' EXIT

window=""
for _ in $(seq 1 100); do
  window="$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | tail -n 1 || true)"
  [ -n "$window" ] && break
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "FAIL: $program exited before showing a window"
    exit 1
  fi
  sleep 0.1
done
if [ -z "$window" ]; then
  echo "FAIL: no window of $program appeared"
  exit 1
fi
sleep 1
QT_QPA_PLATFORM=xcb "$grab" "$window" "$output"

# The program's visible windows, one id a line. A window that goes away while xdotool walks
# the tree can fail one search, so a failed search is tried again rather than read as none.
visible_windows() {
  local out
  for _ in $(seq 1 20); do
    if out="$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null)"; then
      echo "$out"
      return 0
    fi
    sleep 0.1
  done
  return 1
}

failures=0
size="$(convert "$output" -format '%wx%h' info:)"
if [ "$size" != "850x620" ]; then
  echo "FAIL: the screenshot is $size, not the window's 850x620"
  failures=$((failures + 1))
fi

# fraction GEOMETRY COLOUR: the share (0 to 1) of the pixels of COLOUR in the part GEOMETRY
# (WxH+X+Y) of the screenshot.
fraction() {
  convert "$output" -crop "$1" +repage -fill white -opaque "$2" -fill black +opaque white \
    -colorspace Gray -format '%[fx:mean]' info:
}

# check NAME GEOMETRY COLOUR LOW HIGH: that share lies between LOW and HIGH.
check() {
  local found
  found="$(fraction "$2" "$3")"
  if awk -v f="$found" -v lo="$4" -v hi="$5" 'BEGIN { exit !(f >= lo && f <= hi) }'; then
    echo "ok: $1: $found of $2 is $3"
  else
    echo "FAIL: $1: $found of $2 is $3, not between $4 and $5"
    failures=$((failures + 1))
  fi
}
check "toolbar, right of the commands" 500x60+320+6 "rgb(69,69,69)" 0.99 1
check "canvas" 560x450+20+130 "rgb(38,38,38)" 0.99 1
check "property panel, below its fields" 200x70+640+540 "rgb(69,69,69)" 0.99 1
# The commands' pictures and labels stand out from the toolbar's background.
check "toolbar commands" 250x64+20+4 "rgb(69,69,69)" 0.5 0.98

# Esc (a dialog's close key) and Enter (its default-button key) typed into the window.
xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
sleep 0.3
for key in Escape Return KP_Enter; do
  xdotool key "$key"
  sleep 0.5
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "FAIL: the program ended on $key"
    exit 1
  fi
  if ! xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; then
    echo "FAIL: the window closed on $key"
    exit 1
  fi
  echo "ok: $key leaves the window open"
done

# A dialog the window opens keeps its Esc: the import dialog closes, the window stays.
xdotool mousemove --window "$window" 47 35 click 1
dialog=""
for _ in $(seq 1 50); do
  dialog="$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -vx "$window" | tail -n 1 || true)"
  [ -n "$dialog" ] && break
  sleep 0.1
done
if [ -z "$dialog" ]; then
  echo "FAIL: the import command opened no dialog"
  exit 1
fi
# The key goes to the dialog only once it has the keyboard: wait for that, not for a time.
focused=""
for _ in $(seq 1 100); do
  xdotool windowfocus "$dialog" 2>/dev/null || true
  if [ "$(xdotool getwindowfocus 2>/dev/null || true)" = "$dialog" ]; then
    focused=yes
    break
  fi
  sleep 0.1
done
if [ -z "$focused" ]; then
  echo "FAIL: the import dialog never took the keyboard"
  exit 1
fi
xdotool key Escape
closed=""
for _ in $(seq 1 100); do
  if ! visible_windows | grep -qx "$dialog"; then
    closed=yes
    break
  fi
  sleep 0.1
done
if [ -z "$closed" ] || ! kill -0 "$pid" 2>/dev/null || ! visible_windows | grep -qx "$window"; then
  echo "FAIL: Esc did not close the import dialog alone"
  exit 1
fi
echo "ok: Esc closes the import dialog and leaves the window open"

# Enter after the command does not run it again.
xdotool windowfocus "$window" 2>/dev/null || true
sleep 0.3
xdotool key Return
sleep 1
if visible_windows | grep -vqx "$window"; then
  echo "FAIL: Return ran the import command again"
  exit 1
fi
echo "ok: Return after the import command does not run it again"

if [ "$failures" -gt 0 ]; then
  exit 1
fi
echo "window shown and drawn; screenshot saved to $output"
