#!/usr/bin/env bash
# undo_x11.sh PROGRAM WINDOWPIXEL WORKDIR: the real program in an X window under Xvfb with a
# window manager (openbox), driven with xdotool and wmctrl as a user drives it:
# - closing through the window manager with nothing changed ends the program at once;
# - with a change it asks; "否" (the focused button, pressed with Return) keeps the window;
# - load a picture, pick a colour; the layer's menu undoes the pick by its entry "撤销 扣色"
#   and repeats it by "重做 扣色";
# - crop (OK turns the crop switch on), switch it off again, delete the layer; four Ctrl+Z bring back the picture unkeyed and uncropped, Ctrl+Y twice
#   repeats the pick and the crop (shown cropped); Ctrl+H opens the history list;
# - the export then saves what is shown (a fresh window imports it and shows the same), and
#   after the export closing asks nothing.
set -euo pipefail
program="$1"
probe="$2"
work="$3"

source "$(dirname "$0")/../../common/x11session.sh"
x11_session 1280x800 "wmctrl" "$@"

fail() {
  echo "FAILED: $*"
  exit 1
}

# A 200 x 150 BMP: a green block (30,160,90) left of a red one (200,60,40). Rows are
# 600 bytes (no padding), bottom to top, blue green red.
picture="$work/blocks.bmp"
le32() { printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255)); }
{
  printf 'BM'; printf "$(le32 $((54 + 90000)))"; printf '\x00\x00\x00\x00'; printf "$(le32 54)"
  printf "$(le32 40)$(le32 200)$(le32 150)"; printf '\x01\x00\x18\x00'
  printf "$(le32 0)$(le32 90000)$(le32 2835)$(le32 2835)$(le32 0)$(le32 0)"
  row="$(for _ in $(seq 1 100); do printf '\\x5a\\xa0\\x1e'; done; for _ in $(seq 1 100); do printf '\\x28\\x3c\\xc8'; done)"
  for _ in $(seq 1 150); do printf "$row"; done
} >"$picture"

start() {
  # The window titles looked for below are the Chinese ones.
  HOME="$work/home" QT_QPA_PLATFORM=xcb QT_XCB_GL_INTEGRATION=none "$program" --lang zh_CN >>"$work/layerdesk.log" 2>&1 &
  pid=$!
  win=""
  for _ in $(seq 1 100); do
    win="$(window_named "Orvella V1.0.0.Y3")"
    [ -n "$win" ] && break
    sleep 0.1
  done
  [ -n "$win" ] || fail "no window of $program appeared"
  sleep 0.5
}

# Windows found by their exact title.
source "$(dirname "$0")/../../common/x11titles.sh"

wait_exit() {
  for _ in $(seq 1 150); do
    kill -0 "$pid" 2>/dev/null || { wait "$pid" 2>/dev/null || true; pid=""; return 0; }
    sleep 0.1
  done
  return 1
}

# wait_pixel X Y "R G B" WHAT: the window's pixel at X,Y turns to that colour within 5 s.
wait_pixel() {
  local seen=""
  for _ in $(seq 1 50); do
    seen="$(QT_QPA_PLATFORM=xcb "$probe" "$win" "$1" "$2" 2>/dev/null || true)"
    [ "$seen" = "$3" ] && return 0
    sleep 0.1
  done
  fail "$4: pixel $1,$2 is '$seen', expected '$3'"
}

# Types a file name into the file dialog that the command at X,Y opens.
choose_file() {
  xdotool mousemove --window "$win" "$1" "$2" click 1
  sleep 1.5
  xdotool type --delay 5 "$3"
  xdotool key Return
  sleep 1
}

# The layer's context menu entry N (1 "截取", 2 "OSD截取开关", 3 "删除", then 4 "撤销 …" and
# 5 "重做 …" while each is enabled; a disabled entry is skipped by the arrow keys).
menu_entry() {
  xdotool mousemove --window "$win" 60 160 click 3
  sleep 0.5
  for _ in $(seq 1 "$1"); do xdotool key Down; done
  xdotool key Return
  sleep 0.5
}

# Window coordinates: toolbar commands, and the canvas, whose origin is at 0,104.
import_at="47 36"
export_at="109 36"
picture_at="185 36"
green="30 160 90"
red="200 60 40"
black="0 0 0"
canvas="38 38 38"
left="50 150"
right="150 240"
outside_crop="150 150"

# Unchanged: the window manager's close ends the program without a question.
start
wmctrl -ic "$win"
wait_exit || fail "closing an unchanged window did not end the program"
echo "unchanged window closed without a question"

start
# shellcheck disable=SC2086
choose_file $picture_at "$picture"
wait_pixel $left "$green" "picture loaded"
wait_pixel $right "$red" "picture loaded"

# Changed: the question comes, and Return presses its focused "否".
wmctrl -ic "$win"
box="$(wait_window 提示)" || fail "closing a changed window asked nothing"
for _ in $(seq 1 50); do
  [ "$(xdotool getactivewindow 2>/dev/null || true)" = "$box" ] && break
  sleep 0.1
done
[ "$(xdotool getactivewindow 2>/dev/null || true)" = "$box" ] || fail "the question has no focus"
sleep 0.3
xdotool key Return
sleep 0.5
[ -z "$(window_named 提示)" ] || fail "the question stayed open after Return"
kill -0 "$pid" 2>/dev/null || fail "the program ended although 否 was chosen"
[ -n "$(window_named "Orvella V1.0.0.Y3")" ] || fail "the window went"
echo "changed window asked before closing; 否 kept it"

# Pick: a click on the green block, then the pointer moves.
xdotool mousemove --window "$win" 50 150 click 1 mousemove --window "$win" 51 151
wait_pixel $left "$black" "pick"
menu_entry 4
wait_pixel $left "$green" "撤销 扣色 from the layer's menu"
menu_entry 5
wait_pixel $left "$black" "重做 扣色 from the layer's menu"
echo "the layer's menu undid the pick and repeated it"
menu_entry 1
dialog="$(wait_window 选择OSD显示区域)" || fail "the crop dialog did not open"
xdotool mousemove --window "$dialog" 724 686 click 1
wait_pixel $outside_crop "$canvas" "crop accepted and shown"
menu_entry 2
wait_pixel $outside_crop "$red" "crop switched off"
menu_entry 3
wait_pixel $left "$canvas" "layer deleted"

for _ in 1 2 3 4; do
  xdotool key ctrl+z
  sleep 0.3
done
wait_pixel $left "$green" "four undos"
wait_pixel $right "$red" "four undos"
echo "four Ctrl+Z brought back the picture, unkeyed and uncropped"
for _ in 1 2; do
  xdotool key ctrl+y
  sleep 0.3
done
wait_pixel $left "$black" "two redos"
wait_pixel $outside_crop "$canvas" "two redos"
echo "two Ctrl+Y repeated the pick and the crop (shown cropped, as OK left it)"
xdotool key ctrl+h
list="$(wait_window 历史记录)" || fail "Ctrl+H opened no history list"
wmctrl -ic "$list"
for _ in $(seq 1 50); do
  [ -z "$(window_named 历史记录)" ] && break
  sleep 0.1
done
[ -z "$(window_named 历史记录)" ] || fail "the history list stayed open"
echo "Ctrl+H opened the history list"

saved="$work/shown.pic"
# shellcheck disable=SC2086
choose_file $export_at "$saved"
[ -s "$saved" ] || fail "the export wrote no file"
wmctrl -ic "$win"
wait_exit || fail "closing right after the export did not end the program"
echo "after the export the window closed without a question"

start
# shellcheck disable=SC2086
choose_file $import_at "$saved"
wait_pixel $left "$black" "imported"
wait_pixel $outside_crop "$canvas" "imported crop"
wait_pixel 50 230 "$canvas" "imported crop's height"
echo "the export saved what was shown"
wmctrl -ic "$win"
wait_exit || fail "closing right after an import did not end the program"
echo "undo_x11: all passed"
