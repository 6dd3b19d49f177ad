#!/usr/bin/env bash
# openfile_x11.sh PROGRAM LAYERCTL: in a real X window under Xvfb, "layerdesk FILE..." as the
# desktop entry starts it (%F): a project built with layerctl and a picture, named on the
# command line, are open once the window shows: the project's layers in their tabs, the
# picture in a tab of its own after them, the current one.
set -euo pipefail
program="$1"
layerctl="$2"

for tool in xvfb-run xdotool convert; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIPPED: $tool is not installed, so no real X window can be shown and checked"
        exit 77
    fi
done

if [ "${3:-}" != "--in-x" ]; then
    # A random first display number: another program's xvfb-run -a at the same time would
    # otherwise race for the same one.
    exec xvfb-run -a -n $((RANDOM % 4000 + 200)) -s "-screen 0 1280x800x24" "$0" "$program" "$layerctl" --in-x
fi

work="$(mktemp -d)"
pid=""
trap '[ -n "$pid" ] && { kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; }; rm -rf "$work"' EXIT
grab="$(dirname "$program")/screenshot"

# Two flat pictures; the first becomes a one-layer project without its extension (the magic
# tells it), the second stays a picture.
convert -size 120x80 'xc:rgb(200,40,20)' "PNG24:$work/red.png"
convert -size 90x60 'xc:rgb(30,60,210)' "PNG24:$work/blue.png"
cat >"$work/manifest.json" <<'JSON'
{"layers": [{"type": "picture", "picture": "red.png"}]}
JSON
"$layerctl" build "$work/show.pic" "$work/manifest.json" >/dev/null
mv "$work/show.pic" "$work/show-project"

# shows COLOUR FILE...: layerdesk started with FILE... shows COLOUR on its current canvas
# once its window is up (the canvas starts at (0, 105) of the window).
shows() {
    local colour="$1"
    shift
    env -u LANG -u LANGUAGE -u LC_ALL -u LC_MESSAGES QT_QPA_PLATFORM=xcb "$program" "$@" \
        2>/dev/null &
    pid=$!
    local window="" seen="" shot="$work/shot.png"
    for _ in $(seq 1 100); do
        window="$(xdotool search --onlyvisible --pid "$pid" --name "Orvella" 2>/dev/null \
            | head -n 1 || true)"
        [ -n "$window" ] && break
        sleep 0.1
    done
    [ -n "$window" ] || { echo "FAIL: the window did not show"; exit 1; }
    for _ in $(seq 1 50); do
        sleep 0.2
        QT_QPA_PLATFORM=xcb "$grab" "$window" "$shot"
        seen="$(convert "$shot" -crop "1x1+20+125" -depth 8 txt:- | tail -n 1)"
        grep -qi -- "$colour" <<<"$seen" && break
    done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    pid=""
    if ! grep -qi -- "$colour" <<<"$seen"; then
        echo "FAIL: layerdesk $* shows $seen, not $colour"
        exit 1
    fi
}

# The project, known by its magic alone, imports into the window's tab.
shows '#C82814' "$work/show-project"
echo "ok: the project named without its extension opened"
# A picture after a project: a tab of its own after the project's, the current one.
shows '#1E3CD2' "$work/show-project" "$work/blue.png"
echo "ok: the picture opened as a layer of its own after the project's"
