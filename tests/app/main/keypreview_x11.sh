#!/usr/bin/env bash
# keypreview_x11.sh PROGRAM: in a real X window under Xvfb, loads a picture with a gradient
# background, picks the background with tolerance 10, turns "扣色启用" on and checks that the
# background shows as the checkerboard, moves the layer with the arrow keys, exports and
# imports it and checks that the keyed layer comes back at the new position. All by clicks
# and keys, as a user does.
set -euo pipefail
program="$1"

for tool in xvfb-run xdotool convert; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIPPED: $tool is not installed, so no real X window can be shown and checked"
        exit 77
    fi
done

if [ "${2:-}" != "--in-x" ]; then
    # A random first display number: another program's xvfb-run -a at the same time would
    # otherwise race for the same one.
    exec xvfb-run -a -n $((RANDOM % 4000 + 200)) -s "-screen 0 1280x800x24" "$0" "$program" --in-x
fi

work="$(mktemp -d)"
grab="$(dirname "$program")/screenshot"
env -u LANG -u LANGUAGE -u LC_ALL -u LC_MESSAGES QT_QPA_PLATFORM=xcb "$program" 2>/dev/null &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT

# Visible window names of the program, one a line.
window_names() {
    local id
    for id in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null || true); do
        xdotool getwindowname "$id" 2>/dev/null || true
    done
}

# wait_for NAME: waits up to 10 s for a visible window of the program named NAME.
wait_for() {
    for _ in $(seq 1 100); do
        if window_names | grep -qxF -- "$1"; then
            return 0
        fi
        sleep 0.1
    done
    echo "FAIL: no window \"$1\"; windows: $(window_names | paste -sd '|')"
    exit 1
}

# A picture of 200 x 150: a vertical gradient from rgb(40,100,180) to rgb(59,100,189),
# within 10 of its middle row's colour, and a red disc in the middle.
picture="$work/picture.png"
convert -size 200x150 'gradient:rgb(40,100,180)-rgb(59,100,189)' \
    -fill 'rgb(220,30,30)' -draw 'circle 100,75 100,35' "PNG24:$picture"

wait_for "Orvella V1.0.0.Y3"
window="$(xdotool search --onlyvisible --pid "$pid" | head -n 1)"
eval "$(xdotool getwindowgeometry --shell "$window")"
sleep 0.5

# click X Y: a click at a point of the main window.
click() {
    xdotool mousemove $((X + $1)) $((Y + $2)) click 1
    sleep 0.3
}

# The window's layout: the canvas starts at (0, 105); the panel's controls at these points.
canvas_top=105
shot="$work/shot.png"
failures=0

# check NAME X Y COLOUR: the pixel at (X, Y) of the canvas in the last screenshot.
check() {
    local seen
    seen="$(convert "$shot" -crop "1x1+$2+$((canvas_top + $3))" -depth 8 txt:- | tail -n 1)"
    if grep -qi -- "$4" <<<"$seen"; then
        echo "ok: $1"
    else
        echo "FAIL: $1: expected $4, screen shows $seen"
        failures=$((failures + 1))
    fi
}

# checkerboard NAME LEFT TOP: the layer's background at LEFT, TOP on the canvas shows the
# light and dark squares of 8 pixels, and its disc stays red.
checkerboard() {
    check "$1: light square" $(($2 + 4)) $(($3 + 4)) '#CCCCCC'
    check "$1: dark square" $(($2 + 12)) $(($3 + 4)) '#999999'
    check "$1: dark square below" $(($2 + 4)) $(($3 + 12)) '#999999'
    check "$1: the gradient's far corner" $(($2 + 190)) $(($3 + 145)) '#999999'
    check "$1: the disc" $(($2 + 100)) $(($3 + 75)) '#DC1E1E'
}

click 185 35 # "图片"
wait_for "打开文件"
xdotool type --delay 20 "$picture"
xdotool key Return
sleep 1

click 735 434 # "容差"
xdotool key ctrl+a
xdotool type "10"
xdotool key Return
sleep 0.3
# The pick, on the middle row's background left of the disc: pointer over it, a click, and
# the pointer's next move along the row.
xdotool mousemove $((X + 20)) $((Y + canvas_top + 75))
sleep 0.2
click 21 $((canvas_top + 75))
xdotool mousemove $((X + 22)) $((Y + canvas_top + 75))
sleep 0.3

QT_QPA_PLATFORM=xcb "$grab" "$window" "$shot"
check "keyed background before 扣色启用" 4 4 '#000000'
click 644 135 # "扣色启用"
xdotool mousemove $((X + 500)) $((Y + 500))
sleep 0.5
QT_QPA_PLATFORM=xcb "$grab" "$window" "$shot"
checkerboard "with 扣色启用 on" 0 0

# The canvas beside the layer takes the keyboard; Shift moves by 10.
click 500 450
xdotool key shift+Right shift+Right shift+Right Right Right Down Down Down shift+Down
sleep 0.5
QT_QPA_PLATFORM=xcb "$grab" "$window" "$shot"
checkerboard "moved to (32, 13)" 32 13
check "moved: the old place is canvas" 4 4 '#262626'

project="$work/placed.pic"
click 109 35 # "导出"
wait_for "导出文件"
xdotool type --delay 20 "$project"
xdotool key Return
sleep 1
if [ ! -s "$project" ]; then
    echo "FAIL: the export wrote no $project"
    exit 1
fi

click 47 35 # "导入"
wait_for "导入文件"
xdotool type --delay 20 "$project"
xdotool key Return
sleep 1
xdotool mousemove $((X + 500)) $((Y + 500))
sleep 0.5
QT_QPA_PLATFORM=xcb "$grab" "$window" "$shot"
checkerboard "imported" 32 13
check "imported: the origin is canvas" 4 4 '#262626'

if [ "$failures" -ne 0 ]; then
    echo "$failures checks failed"
    exit 1
fi
echo "the keyed, moved layer came back from its project file"
