#!/usr/bin/env bash
# The bash completion against the real tool: options, formats, folders.
# Usage: completion_test.sh COMPLETION_FILE TOOL WORK_DIR
set -euo pipefail
source "$1"
tool=$2
work=$3
rm -rf "$work" && mkdir -p "$work/instances" && cd "$work" && touch list.txt
failed=0
# complete WORD... : the completions of the last word after the tool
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
expect 'lp ' -f l
expect 'orlib ' --format o
expect '--codes-from ' --co
expect '--dir ' -o x --di
expect 'instances ' -d ins
expect 'list.txt ' --codes-from li
expect '' -j ''
formats=$(complete_words -f '')
for format in sparse orlib lp; do
    [[ " $formats" == *" $format "* ]] || { echo "FAIL: -f offers '$formats', no $format" >&2; failed=1; }
done
options=$(complete_words -)
for option in -o --output -d --dir -n --name -f --format -j --jobs -q --quiet --help --version; do
    [[ " $options" == *" $option "* ]] || { echo "FAIL: - offers '$options', no $option" >&2; failed=1; }
done
((failed == 0)) && echo "bash completion test passed"
exit $failed
