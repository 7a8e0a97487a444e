#!/usr/bin/env bash
# The manual against the real tool's help: a page for the tool and for every subcommand its help
# lists, and in each page every option name of that command's help.
# Usage: manual_test.sh TOOL MAN_DIR   (MAN_DIR holds uflgen-cli.1.gz, uflgen-cli-NAME.1.gz)
set -euo pipefail
source "$(dirname "$0")/help_options.sh"
tool=$1
man_dir=$2
failed=0
commands=("")
mapfile -t -O 1 commands < <(help_subcommands "$tool")
((${#commands[@]} > 1)) || { echo "FAIL: the help lists no subcommands" >&2; failed=1; }
for command in "${commands[@]}"; do
    page=$man_dir/uflgen-cli${command:+-$command}.1.gz
    if [[ ! -f "$page" ]]; then
        echo "FAIL: no manual page $page for '$command'" >&2
        failed=1
        continue
    fi
    # The page's text without roff's escapes of hyphens and its font changes.
    text=$(gzip -dc "$page" | sed 's/\\-/-/g; s/\\f[BIRP]//g')
    names=$(help_option_names "$tool" ${command:+"$command"})
    [[ -n "$names" ]] || { echo "FAIL: no options in the help of '$command'" >&2; failed=1; }
    for option in $names; do
        grep -qE -- "(^|[ ,])$option([ ,=]|$)" <<<"$text" || { echo "FAIL: $page lacks $option" >&2; failed=1; }
    done
done
((failed == 0)) && echo "manual test passed: ${#commands[@]} pages"
exit $failed
