# Sourced by the manual's and the completion's tests: what the tool's help lists, read when the test
# runs, so that an option or subcommand added to the tool and missing from them fails the tests.

# help_subcommands TOOL: the subcommands of `TOOL --help`, one a line.
help_subcommands() {
    "$1" --help | sed -n '/^Subcommands:/,/^$/p' | grep -oE '^  [a-z][a-z0-9-]*' | tr -d ' '
}

# help_option_names TOOL [SUBCOMMAND]: every option name (-o, --output, ...) of the Options section.
help_option_names() {
    "$@" --help | sed -n '/^Options:/,/^$/p' | grep -oE '^  -[^ ]+' | tr -d ' ' | tr ',' '\n'
}
