#!/usr/bin/env bash
# Sets up what is missing, then builds and runs every test suite: the release build (with the
# install and package checks), the sanitizer builds, the Windows builds under Wine (the window
# program's against a Qt for Windows built once) and the bounded fuzz runs, after a check that the
# sources are clang-format clean, and the web page in headless Chromium and Firefox ESR. Set
# UFLGEN_TEST_ONLY to a space-separated subset of: format release asan tsan mingw mingw-gui fuzz web.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test

jobs=$(nproc)
only=" ${UFLGEN_TEST_ONLY:-format release asan tsan mingw mingw-gui fuzz web} "
want() { [[ "$only" == *" $1 "* ]]; }
failed=()
stage() {
    local name=$1
    shift
    echo "=== $name"
    if ! "$@"; then
        failed+=("$name")
    fi
}

passed=0
failures=0
skipped=0
# Each stage is a configure, build and test preset of the same name; its test counts are added up.
# A skipped test (ctest lists it under "did not run") counts as skipped, not as passed.
run_preset() {
    local log status
    # The Windows window program needs Qt for Windows, built once into a cache outside the tree.
    if [[ "$1" == mingw-gui ]]; then scripts/build-qt-windows.sh || return 1; fi
    log=$(mktemp)
    cmake --preset "$1" >/dev/null && cmake --build --preset "$1" -j "$jobs" || return 1
    status=0
    ctest --preset "$1" -j "$jobs" 2>&1 | tee "$log" || status=$?
    local summary
    summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -1)
    if [[ -n "$summary" ]]; then
        local failed_count total skipped_count
        failed_count=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$summary")
        total=$(sed -E 's/.* failed out of ([0-9]+).*/\1/' <<<"$summary")
        skipped_count=$(sed -n '/^The following tests did not run:/,/^$/p' "$log" | grep -cE '\((Skipped|Disabled)\)$' || true)
        passed=$((passed + total - failed_count - skipped_count))
        failures=$((failures + failed_count))
        skipped=$((skipped + skipped_count))
    fi
    rm -f "$log"
    return "$status"
}

format_check() {
    scripts/format.sh --check
}

if want format; then
    stage format format_check
fi
for name in release asan tsan mingw mingw-gui fuzz; do
    if want "$name"; then
        stage "$name" run_preset "$name"
    fi
done

# The web page: the site built with emscripten, its tests in Chromium and Firefox ESR against the
# release build's uflgen-cli; pytest's counts join the others.
web_tests() {
    local log status=0
    cmake --preset release >/dev/null && cmake --build --preset release -j "$jobs" --target uflgen-cli || return 1
    UFLGEN_JOBS=$jobs scripts/build-web.sh || return 1
    log=$(mktemp)
    PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 -m pytest -q -p no:cacheprovider tests/web 2>&1 | tee "$log" ||
        status=$?
    local summary
    summary=$(grep -E '[0-9]+ (passed|failed|errors?)' "$log" | tail -1)
    count() { grep -oE "[0-9]+ $1" <<<"$summary" | grep -oE '^[0-9]+' || echo 0; }
    passed=$((passed + $(count passed)))
    failures=$((failures + $(count failed) + $(count 'errors?')))
    rm -f "$log"
    return "$status"
}
if want web; then
    stage web web_tests
fi

if ((${#failed[@]} > 0)); then
    echo "FAILED stages: ${failed[*]}"
    echo "Tests: $passed passed, $failures failed, $skipped skipped"
    exit 1
fi
echo "Tests: $passed passed, $failures failed, $skipped skipped"
