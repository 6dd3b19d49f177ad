# bash completion of stashctl: commands, each command's options (read from its --help, so
# they never fall behind), device files, folders and the files to store.
_stashctl()
{
    local cur prev words cword
    _init_completion || return

    if [[ $cword -eq 1 ]]; then
        COMPREPLY=($(compgen -W "write read inspect help --help --version" -- "$cur"))
        return
    fi
    local command="${words[1]}"
    case "$prev" in
    --timeout | --latency | --retries | --fail-request | --wait)
        return # a number
        ;;
    esac
    if [[ $cur == -* ]]; then
        local options
        options="$("${words[0]}" "$command" --help 2>/dev/null \
            | awk '/^Options:/ { inside = 1; next } inside && !NF { exit } inside' \
            | grep -oE -- '(^|[ ,])--?[A-Za-z][A-Za-z0-9-]*' | tr -d ' ,')"
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        return
    fi
    local i position=0
    for ((i = 2; i < cword; i++)); do
        [[ ${words[i]} == -* ]] && continue
        case "${words[i - 1]}" in
        --timeout | --latency | --retries | --fail-request | --wait) continue ;;
        esac
        ((position++))
    done
    case "$command:$position" in
    *:0) _filedir ;; # DEVICE
    read:1) _filedir -d ;;
    write:*)
        # TYPE VERSION FILE, repeated: only FILE is a file.
        ((position % 3 == 0)) && _filedir
        ;;
    help:*) COMPREPLY=($(compgen -W "write read inspect" -- "$cur")) ;;
    esac
}
complete -F _stashctl stashctl
