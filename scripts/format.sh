#!/usr/bin/env bash
# clang-format over every C++ file in the repository: rewrites them, or with --check only reports
# the files that differ (the test suite's format stage). The one list of files is git's.
set -euo pipefail
cd "$(dirname "$0")/.."
clang_format=${CLANG_FORMAT:-clang-format}
mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' '*.hpp')
existing=()
for file in "${files[@]}"; do [[ -f "$file" ]] && existing+=("$file"); done
if [[ "${1:-}" == --check ]]; then
    "$clang_format" --dry-run --Werror "${existing[@]}"
else
    "$clang_format" -i "${existing[@]}"
fi
