#!/usr/bin/env bash
# check_manpage.sh TOOL MANPAGE: the manual page renders without groff warnings and names
# every command of "TOOL --help", every option of each "TOOL COMMAND --help" and every exit
# code they list (stashctl, layerctl). The lists come from the program's help, so a new
# option or code fails here until the page describes it.
set -euo pipefail
stashctl="$1"
page="$2"
tool="$(basename "$stashctl")"

warnings="$(groff -man -ww -z "$page" 2>&1)"
if [ -n "$warnings" ]; then
    echo "groff warns about $page:"
    echo "$warnings"
    exit 1
fi
# One long line per paragraph and no hyphenation, so that names are never broken.
text="$(groff -man -Tascii -P-cbou -rHY=0 -rLL=2000n "$page")"

# section TITLE: the indented lines of a help text under "TITLE:" up to the next blank line.
section() {
    awk -v title="$1:" '$0 == title { inside = 1; next } inside && !NF { exit } inside' <<<"$2"
}

general="$("$stashctl" --help)"
commands="$(section Commands "$general" | awk '{ print $1 }')"
if [ -z "$commands" ]; then
    echo "$tool --help lists no commands"
    exit 1
fi

missing=()
for command in $commands; do
    grep -qF -- "$tool $command" <<<"$text" || missing+=("command $command")
    help="$("$stashctl" "$command" --help)"
    for option in $(section Options "$help" | grep -oE -- '(^|[ ,])--?[A-Za-z][A-Za-z0-9-]*' \
        | tr -d ' ,'); do
        grep -qE -- "(^|[^A-Za-z0-9-])$option([^A-Za-z0-9-]|\$)" <<<"$text" \
            || missing+=("option $option ($tool $command --help)")
    done
done

# Each code listed by any of the helps is the first word of a line in EXIT STATUS.
status="$(awk '/^EXIT STATUS/ { inside = 1; next } /^[A-Z]/ { inside = 0 } inside' <<<"$text")"
codes="$(section "Exit codes" "$general")"
for command in $commands; do
    codes+=$'\n'"$(section "Exit codes" "$("$stashctl" "$command" --help)")"
done
for code in $(awk '{ print $1 }' <<<"$codes" | sort -un); do
    grep -qE "^ +$code( |\$)" <<<"$status" || missing+=("exit code $code")
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "$page does not describe:"
    printf '  %s\n' "${missing[@]}" | sort -u
    exit 1
fi
echo "$page describes every command, option and exit code of $tool --help"
