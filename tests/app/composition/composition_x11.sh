#!/usr/bin/env bash
# composition_x11.sh PROGRAM FRAMEPROBE LAYERCTL WORKDIR: the composition view in a real X
# window under Xvfb with a window manager (openbox), driven with xdotool as a user drives it:
# - a project of three layers (a red one, a green one keyed with a see-through square, a
#   yellow one cropped and partly outside the frame) is imported and the view opened with
#   Ctrl+Shift+V;
# - Ctrl+wheel (xdotool's buttons 4 and 5 with Ctrl held) zooms around the pointer;
# - the red layer is dragged near the frame's centre and snaps onto it; the other two are
#   dragged where nothing is near and land where the pointer left them;
# - the project is exported, imported back and exported again: the positions stand;
# - "导出预览…" (Ctrl+E) saves the preview, which equals layerctl's rendering of the project.
set -euo pipefail
program="$1"
probe="$2"
layerctl="$3"
work="$4"

source "$(dirname "$0")/../../common/x11session.sh"
x11_session 1600x1000 "xwininfo convert compare" "$@"

fail() {
  echo "FAILED: $*"
  # The screen as it was, for a look afterwards.
  import -window root "$work/failure.png" 2>/dev/null || true
  exit 1
}

# The project: layerctl builds it from pictures, as the window would export them.
convert -size 200x150 'xc:rgb(200,60,40)' "$work/red.png"
convert -size 160x120 'xc:rgb(30,160,90)' -fill white -draw 'rectangle 40,30 99,79' "$work/green.png"
convert -size 300x200 'xc:rgb(220,200,40)' "$work/yellow.png"
cat >"$work/manifest.json" <<'JSON'
{"layers": [
 {"type": "picture", "picture": "red.png", "x": 100, "y": 100},
 {"type": "picture", "picture": "green.png", "x": 300, "y": 700,
  "key": {"pick": "#ffffff", "tolerance": 0, "fill": "#000000", "enabled": true}},
 {"type": "picture", "picture": "yellow.png", "x": 1700, "y": 950,
  "crop": {"rect": [0, 0, 250, 150]}}
]}
JSON
"$layerctl" build "$work/start.pic" "$work/manifest.json" >/dev/null
# The output frame: full HD on a blue that no layer has.
mkdir -p "$work/home/.config/Orvella"
printf '[composition]\nframeWidth=1920\nframeHeight=1080\nbackground=#0000c8\n' \
  >"$work/home/.config/Orvella/layerdesk.ini"
blue="0 0 200"
red="200 60 40"
green="30 160 90"
yellow="220 200 40"

# Windows found by their exact title.
source "$(dirname "$0")/../../common/x11titles.sh"

# Sets WX and WY to the window's place on the screen.
place_of() {
  local info
  info="$(xwininfo -id "$1")"
  WX="$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")"
  WY="$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")"
}

# Sets RX RY RW RH to the rectangle of the colour in the view's window, once it shows.
rect_of() {
  local seen=""
  for _ in $(seq 1 50); do
    seen="$(QT_QPA_PLATFORM=xcb "$probe" "$view" $1 2>/dev/null || true)"
    [ -n "$seen" ] && break
    sleep 0.1
  done
  [ -n "$seen" ] || fail "$2: no pixel of rgb($1) in the view"
  read -r RX RY RW RH <<<"$seen"
}

# Types a file name into the file dialog that the command at X,Y of the main window opens.
choose_file() {
  xdotool windowactivate --sync "$win" 2>/dev/null || true
  xdotool mousemove --window "$win" "$1" "$2" click 1
  sleep 1.5
  xdotool type --delay 5 "$3"
  xdotool key Return
  sleep 1
}

# The layer positions of a project, one "X Y" line per layer.
positions() {
  "$layerctl" info "$1" | sed -n 's/^layer [0-9]*: .* at (\(-*[0-9]*\), \(-*[0-9]*\))$/\1 \2/p'
}

# drag COLOUR DX DY: presses on the layer of that colour and moves the pointer by DX, DY
# picture pixels (at the frame's scale) in a few steps, then releases.
drag() {
  rect_of "$1" "drag"
  local sx sy dx dy
  sx=$((WX + RX + RW / 2))
  sy=$((WY + RY + RH / 2))
  dx="$(awk -v d="$2" -v w="$FW" 'BEGIN { printf "%d", (d * w / 1920) + (d < 0 ? -0.5 : 0.5) }')"
  dy="$(awk -v d="$3" -v w="$FW" 'BEGIN { printf "%d", (d * w / 1920) + (d < 0 ? -0.5 : 0.5) }')"
  xdotool mousemove "$sx" "$sy"
  sleep 0.2
  xdotool mousedown 1
  sleep 0.2
  for part in 1 2 3 4; do
    xdotool mousemove $((sx + dx * part / 4)) $((sy + dy * part / 4))
    sleep 0.1
  done
  sleep 0.2
  xdotool mouseup 1
  sleep 0.3
}

# near "X Y" "X Y" WHAT: both within 3 pixels on each axis.
near() {
  read -r ax ay <<<"$1"
  read -r bx by <<<"$2"
  local ddx=$((ax - bx)) ddy=$((ay - by))
  [ ${ddx#-} -le 3 ] && [ ${ddy#-} -le 3 ] || fail "$3: at $1, expected about $2"
}

HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" QT_QPA_PLATFORM=xcb QT_XCB_GL_INTEGRATION=none \
  "$program" --lang zh_CN \
  >>"$work/layerdesk.log" 2>&1 &
pid=$!
win="$(wait_window "Orvella V1.0.0.Y3")" || fail "no window of $program appeared"
sleep 0.5
import_at="47 36"
export_at="109 36"
# shellcheck disable=SC2086
choose_file $import_at "$work/start.pic"
sleep 1

xdotool windowactivate --sync "$win" 2>/dev/null || true
xdotool key ctrl+shift+v
view="$(wait_window 合成视图)" || fail "Ctrl+Shift+V opened no composition view"
place_of "$view"
rect_of "$blue" "the frame"
read -r FX FY FW FH <<<"$RX $RY $RW $RH"
rect_of "$red" "the red layer"
rect_of "$green" "the green layer"
rect_of "$yellow" "the yellow layer"
echo "the view shows the frame at $FX,$FY ($FW x $FH) and the three layers"

# Ctrl+wheel over the frame's centre: in one notch, out two.
xdotool mousemove $((WX + FX + FW / 2)) $((WY + FY + FH / 2))
sleep 0.2
xdotool keydown ctrl click 4 keyup ctrl
sleep 0.3
xdotool keydown ctrl click 5 keyup ctrl
sleep 0.3
xdotool keydown ctrl click 5 keyup ctrl
sleep 0.5
fitted="$FW"
rect_of "$blue" "the frame after the zoom"
read -r FX FY FW FH <<<"$RX $RY $RW $RH"
awk -v a="$FW" -v b="$fitted" 'BEGIN { r = a / b; exit !(r > 0.78 && r < 0.82) }' ||
  fail "Ctrl+wheel: the frame is $FW wide after one notch in and two out, was $fitted"
echo "Ctrl+wheel zoomed the view: the frame went from $fitted to $FW pixels wide"

# The red layer (200 x 150 at 100,100): to 3 pixels short of centred on the frame's centre
# lines (860,465), where it snaps. The green one (160 x 120 at 300,700) by 250,-50 and the
# yellow one (250 x 150 shown at 1700,950) by -80,-60: nothing lies within reach of them.
drag "$red" 763 368
drag "$green" 250 -50
drag "$yellow" -80 -60

saved="$work/moved.pic"
# shellcheck disable=SC2086
choose_file $export_at "$saved"
[ -s "$saved" ] || fail "the export wrote no file"
mapfile -t moved < <(positions "$saved")
[ "${#moved[@]}" = 3 ] || fail "the export holds ${#moved[@]} layers"
[ "${moved[0]}" = "860 465" ] || fail "the red layer did not snap to the centre: at ${moved[0]}"
near "${moved[1]}" "550 650" "the green layer"
near "${moved[2]}" "1620 890" "the yellow layer"
echo "the drags moved the layers: ${moved[*]} (the red one snapped to the centre)"

# shellcheck disable=SC2086
choose_file $import_at "$saved"
sleep 1
again="$work/again.pic"
# shellcheck disable=SC2086
choose_file $export_at "$again"
[ -s "$again" ] || fail "the second export wrote no file"
[ "$(positions "$again")" = "$(positions "$saved")" ] ||
  fail "imported back, the layers stand elsewhere: $(positions "$again" | tr '\n' ' ')"
echo "exported, imported back and exported again: the positions stand"

preview="$work/preview.png"
xdotool windowactivate --sync "$view" 2>/dev/null || true
sleep 0.3
xdotool key ctrl+e
sleep 1.5
xdotool type --delay 5 "$preview"
xdotool key Return
for _ in $(seq 1 50); do
  [ -s "$preview" ] && break
  sleep 0.1
done
[ -s "$preview" ] || fail "Ctrl+E saved no preview"
"$layerctl" render "$again" "$work/rendered.png" --frame 1920x1080 --background '#0000c8' >/dev/null
differing="$(compare -metric AE "$preview" "$work/rendered.png" null: 2>&1 || true)"
[ "$differing" = 0 ] || fail "the preview differs from layerctl's rendering in $differing pixels"
echo "the preview equals layerctl's rendering of the project"
echo "composition_x11: all passed"
