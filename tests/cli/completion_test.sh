#!/usr/bin/env bash
# The bash completion against the real tool: every option that the help of the tool and of each
# subcommand lists, the subcommands, the formats, files and folders where an option takes one.
# Usage: completion_test.sh COMPLETION_FILE TOOL WORK_DIR
set -euo pipefail
source "$(dirname "$0")/help_options.sh"
source "$1"
tool=$2
work=$3
rm -rf "$work" && mkdir -p "$work/instances" && cd "$work" && touch list.txt
failed=0
# complete_words WORD... : the completions of the last word after the tool, sorted, on one line
complete_words() {
    COMP_WORDS=("$tool" "$@")
    COMP_CWORD=$#
    COMPREPLY=()
    _uflgen_cli
    ((${#COMPREPLY[@]} == 0)) || printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' '
}
expect() {
    local expected=$1
    shift
    local got
    got=$(complete_words "$@")
    if [[ "$got" != "$expected" ]]; then
        echo "FAIL: uflgen-cli $* -> '$got', expected '$expected'" >&2
        failed=1
    fi
}
# expected  words typed (the last one is completed)
expect 'lp ' -f l
expect 'orlib ' --format o
expect '--codes-from ' --cod
expect '--dir ' -o x --di
expect 'instances ' -d ins
expect 'list.txt ' --codes-from li
expect '' -j ''
expect 'solve ' s
# A subcommand comes first: after an option or a code the tool takes no subcommand.
expect '' -q -o out.txt so
expect '' -d instances 332 c
expect '--name ' -q solve 0..9 --n
expect '--time-limit ' solve --t
expect '--node-limit ' solve -q 0..9 --n
expect '' solve 0..9 ''
expect 'list.txt ' solve -o li
expect '' solve --time-limit ''
expect '' solve s
expect '--solution ' check 332 --so
expect 'list.txt ' check 332 -s li
expect '--format ' -o solve --fo
expect '--facilities ' --fa
expect '' --links ''
expect '--fixed-cost ' solve --fi
expect '--costs ' check 332 --co
formats=$(complete_words -f '')
for format in sparse orlib lp mps simple; do
    [[ " $formats" == *" $format "* ]] || { echo "FAIL: -f offers '$formats', no $format" >&2; failed=1; }
done

# Every option of the help, for the tool and for each subcommand.
commands=("")
mapfile -t -O 1 commands < <(help_subcommands "$tool")
((${#commands[@]} > 1)) || { echo "FAIL: the help lists no subcommands" >&2; failed=1; }
for command in "${commands[@]}"; do
    words=(${command:+"$command"})
    offered=$(complete_words "${words[@]}" -)
    names=$(help_option_names "$tool" ${command:+"$command"})
    [[ -n "$names" ]] || { echo "FAIL: no options in the help of '$command'" >&2; failed=1; }
    for option in $names; do
        [[ " $offered" == *" $option "* ]] ||
            { echo "FAIL: uflgen-cli $command - offers '$offered', no $option" >&2; failed=1; }
    done
done
((failed == 0)) && echo "bash completion test passed: ${#commands[@]} commands"
exit $failed
