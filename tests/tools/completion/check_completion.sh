#!/usr/bin/env bash
# check_completion.sh COMPLETIONS_DIR STASHCTL LAYERCTL: the bash completions of both tools
# in COMPLETIONS_DIR (files named after the programs, as installed) complete commands, the
# options of each command's --help and the files each argument takes. Exits 77 (skipped)
# without bash-completion.
set -o pipefail
dir="$1"
PATH="$(cd "$(dirname "$2")" && pwd):$(cd "$(dirname "$3")" && pwd):$PATH"
framework=/usr/share/bash-completion/bash_completion
if [ ! -f "$framework" ]; then
    echo "bash-completion is not installed"
    exit 77
fi
# shellcheck disable=SC1090
source "$framework"
source "$dir/stashctl"
source "$dir/layerctl"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
touch show.pic show.logo notes.txt layers.json logo.png
mkdir out

failures=0
# complete LINE EXPECTED...: the completions of the last word of LINE include every
# EXPECTED; a word "!X" must not be among them.
complete_line() {
    local line="$1"
    shift
    read -r -a COMP_WORDS <<<"$line"
    [[ $line == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="$line"
    COMP_POINT=${#line}
    local function="_${COMP_WORDS[0]}"
    COMPREPLY=()
    "$function" "${COMP_WORDS[0]}" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    local got=" ${COMPREPLY[*]} "
    local want
    for want in "$@"; do
        if [[ $want == !* ]]; then
            [[ $got == *" ${want#!} "* ]] || continue
        elif [[ $got == *" $want "* ]]; then
            continue
        fi
        echo "\"$line\": expected ${want}, got:${got}"
        failures=$((failures + 1))
    done
}

complete_line "layerctl " info extract build render
complete_line "layerctl info --" --json --help
complete_line "layerctl extract --k" --keyed-transparent
complete_line "layerctl render show.pic x.png --" --frame --background
complete_line "layerctl info " show.pic show.logo '!notes.txt'
complete_line "layerctl build out.pic " layers.json '!show.pic'
complete_line "layerctl extract show.pic " out '!notes.txt'
complete_line "stashctl " write read inspect
complete_line "stashctl write --" --no-verify --force --retries --wait
complete_line "stashctl read --" --salvage '!--force'
complete_line "stashctl inspect --" --json
complete_line "stashctl write dev.bin Readme 1 " notes.txt show.pic

if [ "$failures" -gt 0 ]; then
    exit 1
fi
echo "the completions of stashctl and layerctl complete commands, options and files"
