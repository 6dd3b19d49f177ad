#!/usr/bin/env bash
# language_x11.sh PROGRAM: starts PROGRAM in a real X window under Xvfb in several locales
# and with --lang, opens the import dialog (a text of the program) and the fill colour's
# dialog (a text of Qt) with clicks, and checks the language of their window titles.
set -euo pipefail
program="$1"

if [ "${2:-}" != "--inside" ]; then
    if ! command -v xvfb-run >/dev/null 2>&1 || ! command -v xdotool >/dev/null 2>&1; then
        echo "SKIPPED: xvfb-run or xdotool is not installed, so no real X window can be shown"
        exit 77
    fi
    # A random first display number: another program's xvfb-run -a at the same time would
    # otherwise race for the same one.
    exec xvfb-run -a -n $((RANDOM % 4000 + 200)) -s "-screen 0 1280x800x24" "$0" "$program" --inside
fi

# Visible window names of process $1, one a line.
window_names() {
    local id
    for id in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null || true); do
        xdotool getwindowname "$id" 2>/dev/null || true
    done
}

# wait_for_name PID NAME: waits up to 10 s for a visible window of PID named NAME.
wait_for_name() {
    for _ in $(seq 1 100); do
        if window_names "$1" | grep -qxF -- "$2"; then
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# close_with_escape PID NAME: presses Esc until no visible window of PID is named NAME (up
# to 10 s).
close_with_escape() {
    for _ in $(seq 1 20); do
        xdotool key Escape
        for _ in $(seq 1 5); do
            window_names "$1" | grep -qxF -- "$2" || return 0
            sleep 0.1
        done
    done
    return 1
}

failed=0
# What the program writes on its error stream, shown when its window does not appear.
errors="$(mktemp)"
trap 'rm -f "$errors"' EXIT
# case ENVIRONMENT ARGUMENTS IMPORT_TITLE COLOUR_TITLE
case_() {
    local environment="$1" arguments="$2" import_title="$3" colour_title="$4"
    # shellcheck disable=SC2086
    env -u LANG -u LANGUAGE -u LC_ALL -u LC_MESSAGES $environment QT_QPA_PLATFORM=xcb \
        "$program" $arguments 2>"$errors" &
    local pid=$!
    local what="${environment:-no locale} ${arguments}"
    if ! wait_for_name "$pid" "Orvella V1.0.0.Y3"; then
        echo "FAIL ($what): the main window did not appear; the program's last lines:"
        tail -n 20 "$errors" | sed 's/^/    /'
        failed=1
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        return
    fi
    local window
    window="$(xdotool search --onlyvisible --pid "$pid" | head -n 1)"
    eval "$(xdotool getwindowgeometry --shell "$window")"
    sleep 0.5
    # "导入" is the first command of the toolbar; the fill swatch sits in the panel.
    xdotool mousemove $((X + 47)) $((Y + 36)) click 1
    if wait_for_name "$pid" "$import_title"; then
        echo "ok ($what): import dialog \"$import_title\""
    else
        echo "FAIL ($what): no import dialog \"$import_title\"; windows: $(window_names "$pid" | paste -sd '|')"
        failed=1
    fi
    # Esc closes the dialog once it has the keyboard: sent again until the dialog is gone.
    if ! close_with_escape "$pid" "$import_title"; then
        echo "FAIL ($what): Esc left the import dialog \"$import_title\" open"
        failed=1
    fi
    xdotool mousemove $((X + 720)) $((Y + 378)) click 1
    if wait_for_name "$pid" "$colour_title"; then
        echo "ok ($what): colour dialog \"$colour_title\""
    else
        echo "FAIL ($what): no colour dialog \"$colour_title\"; windows: $(window_names "$pid" | paste -sd '|')"
        failed=1
    fi
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

case_ "LANG=en_US.UTF-8" "" "Import files" "Select Color"
case_ "LANG=zh_CN.UTF-8" "" "导入文件" "选择颜色"
case_ "" "" "导入文件" "选择颜色"
case_ "LANG=zh_CN.UTF-8" "--lang en" "Import files" "Select Color"
case_ "LANG=en_US.UTF-8" "--lang zh_CN" "导入文件" "选择颜色"
exit "$failed"
