# Bash completion of uflgen-cli: its subcommands, the options of the command or subcommand being
# typed, the choices of an option (the formats), and files or folders where an option takes one.
# All of it is read from the --help of the tool being completed, so that what a newer tool offers
# completes too.

# _uflgen_cli_options HELP: one line "NAME VALUE" per option name in the Options section of a help
# text, VALUE being the option's value as the help shows it (FILE, DIR, FMT:{a,b}=a, N:UINT, ...)
# or empty for a flag.
_uflgen_cli_options() {
    local names value name
    sed -n '/^Options:/,/^$/p' <<<"$1" | sed -n -E 's/^  (-[^ ]+)( ([^ ]+))?.*/\1 \3/p' |
        while read -r names value; do
            for name in ${names//,/ }; do printf '%s %s\n' "$name" "$value"; done
        done
}

# _uflgen_cli_value OPTIONS NAME: the value of option NAME in the lines of _uflgen_cli_options.
_uflgen_cli_value() {
    awk -v name="$2" '$1 == name { print $2; exit }' <<<"$1"
}

_uflgen_cli() {
    local cur=${COMP_WORDS[COMP_CWORD]}
    local prev=${COMP_WORDS[COMP_CWORD - 1]}
    local tool=${COMP_WORDS[0]}
    local help subcommands options
    help=$("$tool" --help 2>/dev/null)
    subcommands=$(sed -n '/^Subcommands:/,/^$/s/^  \([a-z][a-z0-9-]*\) .*/\1/p' <<<"$help")
    options=$(_uflgen_cli_options "$help")

    # A subcommand is the first word after the tool's name, before any option or code.
    local value
    if ((COMP_CWORD > 1)) && grep -qx -- "${COMP_WORDS[1]}" <<<"$subcommands"; then
        options=$(_uflgen_cli_options "$("$tool" "${COMP_WORDS[1]}" --help 2>/dev/null)")
    fi

    # The word after an option that takes a value: its choices, a file, a folder, or nothing.
    if [[ $prev == -* ]]; then
        value=$(_uflgen_cli_value "$options" "$prev")
        if [[ -n $value ]]; then
            case $value in
                *'{'*'}'*)
                    local choices=${value#*\{}
                    choices=${choices%%\}*}
                    mapfile -t COMPREPLY < <(compgen -W "${choices//,/ }" -- "$cur")
                    ;;
                FILE*)
                    compopt -o filenames 2>/dev/null
                    mapfile -t COMPREPLY < <(compgen -f -- "$cur")
                    ;;
                DIR*)
                    compopt -o filenames 2>/dev/null
                    mapfile -t COMPREPLY < <(compgen -d -- "$cur")
                    ;;
                *) COMPREPLY=() ;;
            esac
            return
        fi
    fi
    if [[ $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$(cut -d' ' -f1 <<<"$options")" -- "$cur")
    elif ((COMP_CWORD == 1)); then
        mapfile -t COMPREPLY < <(compgen -W "$subcommands" -- "$cur")
    else
        COMPREPLY=()
    fi
}
complete -F _uflgen_cli uflgen-cli
