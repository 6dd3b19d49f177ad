# bash completion of layerctl: commands, each command's options (read from its --help, so
# they never fall behind), project files, manifests, pictures and folders.
_layerctl()
{
    local cur prev words cword
    _init_completion || return

    local commands="info extract build render help"
    if [[ $cword -eq 1 ]]; then
        COMPREPLY=($(compgen -W "$commands --help --version" -- "$cur"))
        return
    fi
    local command="${words[1]}"
    case "$prev" in
    --frame)
        COMPREPLY=($(compgen -W "1920x1080 1280x720 3840x2160" -- "$cur"))
        return
        ;;
    --background)
        _filedir '@(png|PNG|bmp|BMP|jpg|JPG|jpeg|JPEG)'
        return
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
    # The place of the word among the command's arguments, options left out.
    local i position=0
    for ((i = 2; i < cword; i++)); do
        [[ ${words[i]} == -* ]] && continue
        [[ ${words[i - 1]} == --frame || ${words[i - 1]} == --background ]] && continue
        ((position++))
    done
    case "$command:$position" in
    info:0 | extract:0 | render:0) _filedir '@(pic|PIC|logo|LOGO)' ;;
    extract:1) _filedir -d ;;
    build:0) _filedir '@(pic|PIC|logo|LOGO)' ;;
    build:1) _filedir '@(json|JSON)' ;;
    render:1) _filedir '@(png|PNG)' ;;
    help:0) COMPREPLY=($(compgen -W "info extract build render" -- "$cur")) ;;
    esac
}
complete -F _layerctl layerctl
