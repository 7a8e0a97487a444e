# Bash completion of uflgen-cli: its options and subcommands, the formats, and files or folders
# where an option takes one. Options, subcommands and formats are read from the --help of the tool
# being completed, so that what a newer tool offers completes too.
_uflgen_cli() {
    local cur=${COMP_WORDS[COMP_CWORD]}
    local prev=${COMP_WORDS[COMP_CWORD - 1]}
    local tool=${COMP_WORDS[0]}
    case $prev in
        -f | --format)
            local formats
            formats=$("$tool" --help 2>/dev/null | sed -n '/^Formats/,/^$/s/^  \([a-z0-9_-]*\)  .*/\1/p')
            mapfile -t COMPREPLY < <(compgen -W "$formats" -- "$cur")
            return
            ;;
        -o | --output | --codes-from)
            compopt -o filenames 2>/dev/null
            mapfile -t COMPREPLY < <(compgen -f -- "$cur")
            return
            ;;
        -d | --dir)
            compopt -o filenames 2>/dev/null
            mapfile -t COMPREPLY < <(compgen -d -- "$cur")
            return
            ;;
        -n | --name | -j | --jobs)
            COMPREPLY=()
            return
            ;;
    esac
    local help words
    help=$("$tool" --help 2>/dev/null)
    if [[ $cur == -* ]]; then
        words=$(sed -n 's/^  \(-[a-zA-Z]\),\(--[a-z-]*\).*/\1 \2/p; s/^  \(--[a-z-]*\).*/\1/p' <<<"$help")
    else
        words=$(sed -n '/^Subcommands:/,/^$/s/^  \([a-z][a-z-]*\) .*/\1/p' <<<"$help")
    fi
    mapfile -t COMPREPLY < <(compgen -W "$words" -- "$cur")
}
complete -F _uflgen_cli uflgen-cli
