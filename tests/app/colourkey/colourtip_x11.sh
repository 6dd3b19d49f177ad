#!/usr/bin/env bash
# colourtip_x11.sh PROGRAM WORKDIR: the colour read-out in a real X window under Xvfb with a
# window manager (openbox), driven with xdotool as a user does. Over a picture layer the
# read-out shows, but the window manager does not list it as a window; opening the crop
# dialog from the layer's menu hides it, and it stays hidden after the dialog is closed with
# the pointer elsewhere.
set -euo pipefail
program="$1"
work="$2"

if [ "${COLOURTIP_X11_INSIDE:-}" != 1 ]; then
  for tool in xvfb-run xdotool xwininfo openbox wmctrl convert; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "SKIPPED: $tool is not installed"
      exit 77
    fi
  done
  rm -rf "$work"
  mkdir -p "$work"
  COLOURTIP_X11_INSIDE=1 exec xvfb-run -a -n $((RANDOM % 4000 + 200)) \
    -s "-screen 0 1280x800x24" "$0" "$@"
fi

wm=""
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; [ -n "$wm" ] && kill "$wm" 2>/dev/null; true' EXIT
openbox >"$work/openbox.log" 2>&1 &
wm=$!
for _ in $(seq 1 50); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.1; done

picture="$work/picture.png"
convert -size 300x200 xc:'rgb(30,60,90)' "PNG24:$picture"

QT_QPA_PLATFORM=xcb "$program" --lang zh_CN 2>"$work/program.log" &
pid=$!

# shellcheck source=../../common/x11steps.sh
source "$(dirname "$0")/../../common/x11steps.sh"

# The program's visible window of the read-out's size (24 pixels high), if any.
tip_window() {
  local id
  for id in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null || true); do
    if xwininfo -id "$id" 2>/dev/null | grep -q "Height: 24$"; then
      echo "$id"
      return 0
    fi
  done
  return 1
}

main="$(window_named Orvella)"
position_of "$main"
mainX=$X
mainY=$Y

click $((mainX + 184)) $((mainY + 35)) # "图片"
window_named "(打开文件|Open File)" >/dev/null
xdotool type --delay 10 "$picture"
xdotool key Return
sleep 1

# Over the layer the read-out shows.
xdotool mousemove --window "$main" 60 160
sleep 0.2
xdotool mousemove --window "$main" 65 165
tip=""
for _ in $(seq 1 50); do
  tip="$(tip_window || true)"
  [ -n "$tip" ] && break
  sleep 0.1
done
[ -n "$tip" ] || fail "no colour read-out over the layer"
listed="$(wmctrl -l | awk '{ print $1 }' | while read -r id; do printf '%d\n' "$id"; done)"
grep -qx "$tip" <<<"$listed" && fail "the window manager lists the colour read-out as a window"
echo "ok: the read-out shows over the layer and is no window in the window list"

# "截取", the menu's first entry, from the layer's menu.
xdotool mousemove --window "$main" 60 160 click 3
sleep 0.5
xdotool key Down Return
dialog="$(window_named "选择OSD显示区域")"
sleep 0.5
[ -z "$(tip_window || true)" ] || fail "the read-out stays on screen over the crop dialog"
echo "ok: the crop dialog hides the read-out"

# The pointer goes to the property panel, then the dialog is closed by the window manager.
xdotool mousemove --window "$main" 700 550
wmctrl -i -c "$dialog"
for _ in $(seq 1 50); do
  xdotool search --onlyvisible --pid "$pid" --name "选择OSD显示区域" >/dev/null 2>&1 || break
  sleep 0.1
done
sleep 0.5
[ -z "$(tip_window || true)" ] || fail "the read-out stays on screen after the crop dialog"
echo "ok: the read-out stays hidden after the crop dialog"
