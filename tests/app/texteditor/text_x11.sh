#!/usr/bin/env bash
# text_x11.sh PROGRAM WORKDIR: a centred text layer in a real X window under Xvfb, with a
# window manager (openbox) to close the editor, driven with xdotool as a user does. English
# words typed into the editor and sent centred must wrap into several lines, each centred
# in the layer's image, and come back pixel for pixel after export and import; "载入" and
# sending again must give the same layer once more. Esc closes the editor, asking first
# while its text changed.
set -euo pipefail
program="$1"
work="$2"

for tool in xvfb-run xdotool xwininfo convert compare openbox wmctrl; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIPPED: $tool is not installed"
    exit 77
  fi
done
if [ -z "${TEXT_X11_DISPLAY:-}" ]; then
  export TEXT_X11_DISPLAY=1
  # A display number searched from a start of its own, so that tests starting together do
  # not pick the same one.
  exec xvfb-run -a -n $((100 + $$ % 400)) -s "-screen 0 1280x800x24" "$0" "$@"
fi

mkdir -p "$work"
rm -f "$work"/*.png "$work"/*.pic
project="$work/centred.pic"

openbox >/dev/null 2>&1 &
wm=$!
QT_QPA_PLATFORM=xcb "$program" --lang zh_CN &
pid=$!
trap 'kill "$pid" "$wm" 2>/dev/null || true; wait "$pid" "$wm" 2>/dev/null || true' EXIT

# shellcheck source=../../common/x11steps.sh
source "$(dirname "$0")/../../common/x11steps.sh"

main="$(window_named Orvella)"
sleep 0.5
position_of "$main"
mainX=$X
mainY=$Y

# Saves the canvas's top-left 612 x 200 pixels, the pointer kept off the layer.
grab_canvas() {
  xdotool mousemove $((mainX + 700)) $((mainY + 580))
  sleep 0.5
  grab "$main" "$work/window.png"
  convert "$work/window.png" -crop 612x200+0+105 +repage "$1"
}

# Types the file's name into the file dialog titled $1 and accepts it.
answer_file_dialog() {
  window_named "$1" >/dev/null
  xdotool type --delay 10 "$2"
  xdotool key Return
  sleep 1.5
}

send_and_close() {
  local editor="$1"
  position_of "$editor"
  click $((X + 236)) $((Y + 48)) # "发送到硬件"
  wmctrl -c "文本设置"
  sleep 0.7
}

# "文字", words typed, the centre button, send.
click $((mainX + 247)) $((mainY + 35))
editor="$(window_named "文本设置")"
position_of "$editor"
click $((X + 300)) $((Y + 200))
xdotool type --delay 10 "Centred words wrap at the spaces between them on this canvas"
click $((X + 160)) $((Y + 48)) # "居中"
send_and_close "$editor"
grab_canvas "$work/sent.png"

# Lines of ink (text colour 2, 2, 2) in the white layer image: each centred in its width.
convert "$work/sent.png" -depth 8 txt:- | awk -F'[,: ]+' '
  $0 ~ /#FDFDFD/ && $2 == 0 { width = ($1 + 1 > width) ? $1 + 1 : width }
  $0 ~ /#020202/ {
    x = $1; y = $2
    if (!(y in first) || x < first[y]) first[y] = x
    if (!(y in last) || x > last[y]) last[y] = x
  }
  END {
    lines = 0; previous = -2
    for (y = 0; y < 200; ++y) {
      if (!(y in first)) continue
      if (y != previous + 1) { ++lines; low[lines] = first[y]; high[lines] = last[y] }
      if (first[y] < low[lines]) low[lines] = first[y]
      if (last[y] > high[lines]) high[lines] = last[y]
      previous = y
    }
    if (lines < 2) { print "FAIL: " lines " line(s) of text, no wrapping"; exit 1 }
    for (i = 1; i <= lines; ++i) {
      off = (low[i] + high[i]) - (width - 1)
      if (off < -6 || off > 6) { print "FAIL: line " i " ink " low[i] ".." high[i] " not centred in " width; exit 1 }
    }
    print lines " centred lines in an image " width " pixels wide"
  }' || fail "the sent text is not wrapped and centred"

# "导出", "导入": the layer comes back the same.
click $((mainX + 109)) $((mainY + 35))
answer_file_dialog "导出文件" "$project"
[ -s "$project" ] || fail "no project file was written"
click $((mainX + 47)) $((mainY + 35))
answer_file_dialog "导入文件" "$project"
grab_canvas "$work/imported.png"
differing="$(compare -metric AE "$work/sent.png" "$work/imported.png" null: 2>&1 || true)"
[ "$differing" = "0" ] || fail "the imported layer differs in $differing pixels"
echo "the centred layer came back after export and import"

# "载入" from the layer's menu, then send unchanged.
click $((mainX + 200)) $((mainY + 130)) 3
click $((mainX + 200 + 40)) $((mainY + 130 + 12))
editor="$(window_named "文本设置")"
send_and_close "$editor"
grab_canvas "$work/reloaded.png"
differing="$(compare -metric AE "$work/sent.png" "$work/reloaded.png" null: 2>&1 || true)"
[ "$differing" = "0" ] || fail "the layer sent again after 载入 differs in $differing pixels"
echo "载入 and sending again gave the same layer"
# Waits (up to 10 s) until no visible window of the program has the name.
wait_closed() {
  for _ in $(seq 1 100); do
    xdotool search --all --onlyvisible --pid "$pid" --name "$1" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  fail "the window '$1' stayed open"
}
# Esc on a changed text asks first; Return answers the focused "否" and keeps the editor.
# With the text back as it was opened, Esc closes the editor at once.
click $((mainX + 247)) $((mainY + 35))
editor="$(window_named "文本设置")"
position_of "$editor"
click $((X + 300)) $((Y + 200))
xdotool type --delay 10 "draft"
xdotool key Escape
window_named "提示" >/dev/null
xdotool key Return
wait_closed "提示"
xdotool search --onlyvisible --pid "$pid" --name "文本设置" >/dev/null \
  || fail "the focused answer of the question closed the editor"
xdotool windowactivate --sync "$editor" 2>/dev/null || true
click $((X + 300)) $((Y + 200))
xdotool key ctrl+a Delete Escape
wait_closed "文本设置"
echo "Esc asks about a changed text and closes the editor"
