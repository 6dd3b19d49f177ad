#!/usr/bin/env bash
# shellkeys_x11.sh PROGRAM LAYERCTL DRAGSOURCE WORKDIR: the commands' keys in the real program,
# in an X window under Xvfb with a window manager (openbox), typed with xdotool:
# - Ctrl+O opens the import dialog (Esc closes it);
# - Ctrl+Shift+S asks for a name and exports; after another picture (Ctrl+Shift+P), Ctrl+S
#   writes the same file again without a dialog (layerctl reads the new layer from it);
# - Delete asks whether to remove the current tab;
# - a picture dragged from a second X client (DRAGSOURCE, as a file manager drags files; the
#   pointer moved with xdotool) and dropped on the canvas becomes a layer in a tab of its own,
#   and the source is told the files were copied.
set -euo pipefail
program="$1"
layerctl="$2"
dragsource="$3"
work="$4"

source "$(dirname "$0")/../../common/x11session.sh"
x11_session 1280x800 "convert" "$@"
mkdir -p "$work/config"

fail() {
  echo "FAILED: $*"
  exit 1
}

# Windows found by their exact title.
source "$(dirname "$0")/../../common/x11titles.sh"

# Keys go to the main window, as after a click on it.
keys() {
  xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
  sleep 0.2
  xdotool key "$@"
}

# wait_layer FILE N "W x H": FILE holds a layer N of that size, within 5 s.
wait_layer() {
  for _ in $(seq 1 50); do
    "$layerctl" info "$1" 2>/dev/null | grep -q "layer $2: picture, $3 pixels" && return 0
    sleep 0.1
  done
  return 1
}

convert -size 120x80 'xc:rgb(200,40,20)' "PNG24:$work/red.png"
convert -size 90x60 'xc:rgb(30,60,210)' "PNG24:$work/blue.png"
convert -size 70x50 'xc:rgb(20,180,60)' "PNG24:$work/green.png"

# Two pictures on the command line: two tabs, the second current.
HOME="$work/home" XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=xcb QT_XCB_GL_INTEGRATION=none \
  "$program" --lang zh_CN "$work/red.png" "$work/blue.png" >>"$work/layerdesk.log" 2>&1 &
pid=$!
win="$(wait_window "Orvella V1.0.0.Y3")" || fail "no window of $program appeared"
sleep 0.5

keys ctrl+o
dialog="$(wait_window 导入文件)" || fail "Ctrl+O opened no import dialog"
xdotool windowactivate --sync "$dialog" >/dev/null 2>&1 || true
xdotool key Escape
wait_gone 导入文件 || fail "Esc did not close the import dialog"
echo "ok: Ctrl+O opened the import dialog"

saved="$work/keys.pic"
keys ctrl+shift+s
dialog="$(wait_window 导出文件)" || fail "Ctrl+Shift+S opened no export dialog"
sleep 0.5
xdotool type --delay 5 "$saved"
xdotool key Return
wait_gone 导出文件 || fail "the export dialog stayed open"
wait_layer "$saved" 1 "90 x 60" || fail "the export did not write the current picture"
wait_layer "$saved" 0 "120 x 80" || fail "the export did not write the first tab's picture"
echo "ok: Ctrl+Shift+S asked for a name and exported"

keys ctrl+shift+p
dialog="$(wait_window 打开文件)" || fail "Ctrl+Shift+P opened no picture dialog"
sleep 0.5
xdotool type --delay 5 "$work/green.png"
xdotool key Return
wait_gone 打开文件 || fail "the picture dialog stayed open"
sleep 0.3

keys ctrl+s
# The save writes the new picture into the same file, with no dialog on the way.
for _ in $(seq 1 50); do
  [ -n "$(window_named 导出文件)" ] && fail "Ctrl+S after an export asked for a name"
  "$layerctl" info "$saved" 2>/dev/null | grep -q "layer 1: picture, 70 x 50 pixels" && break
  sleep 0.1
done
"$layerctl" info "$saved" | grep -q "layer 1: picture, 70 x 50 pixels" \
  || fail "Ctrl+S did not write the new picture to $saved"
echo "ok: Ctrl+S wrote the last export's file again without a dialog"

keys Delete
question="$(wait_window 提示)" || fail "Delete asked nothing"
xdotool windowactivate --sync "$question" >/dev/null 2>&1 || true
xdotool key Escape
wait_gone 提示 || fail "the question stayed open"
kill -0 "$pid" 2>/dev/null || fail "the program ended"
echo "ok: Delete asked whether to remove the tab"

# The drag: pressed in the source's window, moved in steps over the layerdesk canvas (XDND
# sends a position per move), released there.
QT_QPA_PLATFORM=xcb QT_XCB_GL_INTEGRATION=none "$dragsource" "$work/dropped.png" \
  >"$work/dragsource.out" 2>>"$work/dragsource.log" &
source_pid=$!
convert -size 40x30 'xc:rgb(250,200,0)' "PNG24:$work/dropped.png"
source_win=""
for _ in $(seq 1 50); do
  source_win="$(xdotool search --onlyvisible --pid "$source_pid" --name dragsource 2>/dev/null | head -n 1 || true)"
  [ -n "$source_win" ] && break
  sleep 0.1
done
[ -n "$source_win" ] || fail "the drag source did not show"
xdotool windowactivate --sync "$source_win" >/dev/null 2>&1 || true
xdotool mousemove --window "$source_win" 80 60 mousedown 1
sleep 0.2
for step in 1 2 3 4 5 6 7 8; do
  xdotool mousemove --window "$source_win" $((80 - step * 4)) $((60 + step * 2))
  sleep 0.05
done
for step in 1 2 3 4 5 6; do
  xdotool mousemove --window "$win" $((150 + step * 10)) $((250 + step * 5))
  sleep 0.1
done
sleep 0.3
xdotool mouseup 1
for _ in $(seq 1 50); do
  kill -0 "$source_pid" 2>/dev/null || break
  sleep 0.1
done
kill "$source_pid" 2>/dev/null || true
[ "$(cat "$work/dragsource.out")" = copy ] \
  || fail "the window did not take the drop as a copy (source: '$(cat "$work/dragsource.out")')"
# The window opens the files once the drop is answered; Ctrl+S writes what it shows by then.
dropped=""
for _ in $(seq 1 20); do
  keys ctrl+s
  "$layerctl" info "$saved" 2>/dev/null | grep -q "layer 2: picture, 40 x 30 pixels" && { dropped=1; break; }
  sleep 0.2
done
[ -n "$dropped" ] || fail "the dropped picture is not a layer of its own"
echo "ok: a picture dropped from another program became a layer in a tab of its own"
echo "shellkeys_x11: all passed"
