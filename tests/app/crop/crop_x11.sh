#!/usr/bin/env bash
# crop_x11.sh PROGRAM WORKDIR: the crop dialog in a real X window under Xvfb, driven with
# xdotool as a user does. A picture is cropped with the keyboard under a 16:9 lock and OK;
# the canvas must then show exactly that crop. A 4000 x 3000 picture must be shown whole in
# the dialog, without scrolling; Esc closes the dialog. 500 typed digit by digit into the
# width and two Returns (the value, then the crop) give a crop 500 pixels wide. Positions are those of the program's fixed window sizes on
# a 1280 x 800 screen without a window manager, in Chinese whatever the locale.
set -euo pipefail
program="$1"
work="$2"

for tool in xvfb-run xdotool xwininfo convert compare; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIPPED: $tool is not installed"
    exit 77
  fi
done
if [ -z "${CROP_X11_DISPLAY:-}" ]; then
  export CROP_X11_DISPLAY=1
  # A display number searched from a start of its own, so that tests starting together do
  # not pick the same one.
  exec xvfb-run -a -n $((100 + $$ % 400)) -s "-screen 0 1280x800x24" "$0" "$@"
fi

mkdir -p "$work"
rm -f "$work"/*.png
small="$work/small.png"
big="$work/big.png"
# Flat areas and a gradient in 8-bit colour, so that every crop is recognisable.
convert -size 640x360 gradient:red-blue -depth 8 -fill yellow -draw "rectangle 100,50 300,200" \
  -fill green -draw "circle 500,250 560,300" "PNG24:$small"
# Left half red, right half blue, a white band at the bottom.
convert -size 2000x2700 xc:red -size 2000x2700 xc:blue +append -size 4000x300 xc:white -append \
  -depth 8 "PNG24:$big"

QT_QPA_PLATFORM=xcb "$program" --lang zh_CN &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true' EXIT

# shellcheck source=../../common/x11steps.sh
source "$(dirname "$0")/../../common/x11steps.sh"

# "r,g,b" of one pixel of a picture.
pixel() {
  convert "$1" -crop "1x1+$2+$3" -depth 8 -format "%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]" info:
}

main="$(window_named Orvella)"
position_of "$main"
mainX=$X
mainY=$Y

# "图片", then the file's name in the file dialog.
load_picture() {
  click $((mainX + 184)) $((mainY + 35))
  window_named "打开文件" >/dev/null
  xdotool type --delay 10 "$1"
  xdotool key Return
  sleep 1.5
}

# "截取" from the layer's context menu; sets DX and DY to the crop dialog's position.
open_crop() {
  click $((mainX + 95)) $((mainY + 200)) 3
  click $((mainX + 95 + 40)) $((mainY + 200 + 12))
  dialog="$(window_named "选择OSD显示区域")"
  position_of "$dialog"
  DX=$X
  DY=$Y
  sleep 0.5
}

load_picture "$small"
open_crop
# "比例": the list opens on "自由"; one step down is "16:9".
click $((DX + 517)) $((DY + 577))
xdotool key Down Return
sleep 0.3
# A click on the picture, away from the frame, gives it the keyboard focus.
click $((DX + 400)) $((DY + 300))
xdotool key shift+Right shift+Right shift+Right shift+Down shift+Down Right
for _ in 1 2 3 4 5; do xdotool key alt+shift+Right; done
sleep 0.3
grab "$dialog" "$work/dialog.png"
# OK
click $((DX + 722)) $((DY + 686))
xdotool mousemove $((mainX + 700)) $((mainY + 550))
sleep 0.5
grab "$main" "$work/canvas.png"

# 16:9 starts at 114 x 64; moved by (31, 20); five Alt+Shift+Right add 50 to the width, and
# the height follows: 164 x 92.
convert "$work/canvas.png" -crop 164x92+0+105 +repage "$work/shown.png"
convert "$small" -crop 164x92+31+20 +repage "$work/expected.png"
differing="$(compare -metric AE "$work/shown.png" "$work/expected.png" null: 2>&1 || true)"
[ "$differing" = "0" ] || fail "the canvas differs from the crop in $differing pixels"
# Right of and below the crop, the canvas background shows.
[ "$(pixel "$work/canvas.png" 164 150)" = "38,38,38" ] || fail "the canvas shows more than the crop"
[ "$(pixel "$work/canvas.png" 100 197)" = "38,38,38" ] || fail "the canvas shows more than the crop"
echo "canvas shows exactly the 164 x 92 crop at (31, 20)"

load_picture "$big"
open_crop
grab "$dialog" "$work/big-dialog.png"
# Fitted, the picture fills the area's height: the white band at its bottom shows above the
# fields, darkened outside the selection like the red and blue halves.
bottom_right="$(pixel "$work/big-dialog.png" 700 525)"
top_right="$(pixel "$work/big-dialog.png" 700 100)"
top_left="$(pixel "$work/big-dialog.png" 100 100)"
[ "$bottom_right" = "77,77,77" ] || fail "no white band at the bottom right: $bottom_right"
[ "$top_right" = "0,0,77" ] || fail "no blue half at the top right: $top_right"
[ "$top_left" = "77,0,0" ] || fail "no red half at the top left: $top_left"
echo "4000 x 3000 picture shown whole in the crop dialog"

# Waits (up to 10 s) until no visible window of the program has the name.
wait_closed() {
  for _ in $(seq 1 100); do
    xdotool search --all --onlyvisible --pid "$pid" --name "$1" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  fail "the window '$1' stayed open"
}

# Waits (up to 10 s) until the pixel of the main window's picture at ($1, $2) is $3.
wait_canvas_pixel() {
  local seen=""
  for _ in $(seq 1 50); do
    grab "$main" "$work/canvas-wait.png"
    seen="$(pixel "$work/canvas-wait.png" "$1" "$2")"
    [ "$seen" = "$3" ] && return 0
    sleep 0.2
  done
  fail "canvas pixel ($1, $2) is $seen, not $3"
}

# Esc closes the crop dialog (still open on the big picture) without a crop.
xdotool key Escape
wait_closed "选择OSD显示区域"
echo "Esc closes the crop dialog"

# 500 typed digit by digit into the width: Return confirms the value (the dialog stays), the
# second Return confirms the crop, 500 x 100 from the top left.
load_picture "$small"
open_crop
click $((DX + 165)) $((DY + 613))
xdotool key ctrl+a
xdotool type --delay 60 500
xdotool key Return
sleep 0.3
xdotool search --onlyvisible --pid "$pid" --name "选择OSD显示区域" >/dev/null \
  || fail "Return after a typed value closed the crop dialog"
xdotool key Return
wait_closed "选择OSD显示区域"
xdotool mousemove $((mainX + 700)) $((mainY + 550))
# The crop's right column shows the picture, the next one the canvas background.
wait_canvas_pixel 499 155 "$(pixel "$small" 499 50)"
grab "$main" "$work/canvas-500.png"
[ "$(pixel "$work/canvas-500.png" 501 155)" = "38,38,38" ] \
  || fail "the crop typed as 500 is wider than 500"
[ "$(pixel "$work/canvas-500.png" 250 210)" = "38,38,38" ] \
  || fail "the crop typed as 500 wide is not 100 high"
echo "500 typed into the crop width crops 500 pixels wide"
