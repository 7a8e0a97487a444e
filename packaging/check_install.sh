#!/usr/bin/env bash
# Installs a built tree into a staging folder and checks it: every file in its place, the desktop
# entry and the AppStream metadata valid without a single hint, a consumer project built against
# the staged library, the Debian packages built, their file lists and dependencies checked, and
# lintian content with them (no error, no warning). On CI (as root) the
# package is also installed, its menu command started, and removed again.
# Usage: check_install.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
stage=$build/stage
app_id=org.uflgen.uflgen
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$stage"
DESTDIR=$stage cmake --install "$build" --prefix /usr >/dev/null

expect=(
    usr/bin/uflgen
    usr/bin/uflgen-cli
    usr/share/applications/$app_id.desktop
    usr/share/metainfo/$app_id.metainfo.xml
    usr/share/icons/hicolor/scalable/apps/$app_id.svg
    usr/include/uflgen/uflgen.h
    usr/include/uflgen/generator.h
    usr/include/uflgen/instance_text.h
    usr/share/bash-completion/completions/uflgen-cli
    usr/share/man/man1/uflgen.1.gz
)
for package in uflgen uflgen-dev; do
    for file in copyright changelog.gz LICENSE THIRD-PARTY-NOTICES.txt; do expect+=(usr/share/doc/$package/$file); done
done
if command -v rsvg-convert >/dev/null; then
    for size in 16 32 48 64 128 256; do expect+=(usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png); done
fi
if command -v help2man >/dev/null; then
    expect+=(usr/share/man/man1/uflgen-cli.1.gz usr/share/man/man1/uflgen-cli-solve.1.gz usr/share/man/man1/uflgen-cli-check.1.gz)
fi
for path in "${expect[@]}"; do
    [[ -e "$stage/$path" ]] || fail "missing $path"
done
libdir=$(dirname "$(find "$stage/usr" -name libuflgen.a | head -1)")
[[ -f "$libdir/libuflgen.a" ]] || fail "missing libuflgen.a"
[[ -f "$libdir/cmake/uflgen/uflgenConfig.cmake" ]] || fail "missing the CMake package"
[[ -f "$libdir/cmake/uflgen/uflgenTargets.cmake" ]] || fail "missing the exported targets"
echo "staged install: all ${#expect[@]} files and the CMake package present"
if command -v man >/dev/null && command -v help2man >/dev/null; then
    # man's "uflgen-cli solve" finds the subcommand's own page.
    [[ $(man -M "$stage/usr/share/man" -w uflgen-cli solve) == */uflgen-cli-solve.1.gz ]] ||
        fail "man uflgen-cli solve opens no uflgen-cli-solve(1)"
fi

# Valid is not enough: a hint (two main categories, an upper-case id) is a fault too.
hints=$(desktop-file-validate "$stage/usr/share/applications/$app_id.desktop" 2>&1) || fail "desktop entry: $hints"
[[ -z "$hints" ]] || fail "desktop entry: $hints"
hints=$(appstreamcli validate --pedantic --no-net "$stage/usr/share/metainfo/$app_id.metainfo.xml" 2>&1) ||
    fail "metainfo: $hints"
[[ "$hints" == *"Validation was successful." && "$hints" != *": "* ]] || fail "metainfo: $hints"
echo "desktop entry and metainfo valid, without hints"

consumer=$build/consumer
rm -rf "$consumer"
cmake -S "$source/tests/consumer" -B "$consumer" -DCMAKE_PREFIX_PATH="$stage/usr" >/dev/null
cmake --build "$consumer" >/dev/null
"$consumer/consumer"

rm -f "$build"/uflgen*.deb
(cd "$build" && cpack -G DEB >/dev/null)
runtime_deb=$(ls "$build"/uflgen_*.deb)
dev_deb=$(ls "$build"/uflgen-dev_*.deb)
runtime_files=$(dpkg-deb -c "$runtime_deb")
for path in ./usr/bin/uflgen ./usr/bin/uflgen-cli ./usr/share/applications/$app_id.desktop \
    ./usr/share/metainfo/$app_id.metainfo.xml ./usr/share/icons/hicolor/scalable/apps/$app_id.svg; do
    grep -q " $path\$" <<<"$runtime_files" || fail "$runtime_deb lacks $path"
done
dev_files=$(dpkg-deb -c "$dev_deb")
for path in ./usr/include/uflgen/uflgen.h uflgenConfig.cmake libuflgen.a; do
    grep -q "$path" <<<"$dev_files" || fail "$dev_deb lacks $path"
done
depends=$(dpkg-deb -f "$runtime_deb" Depends)
for library in libc6 libstdc++6 libqt6widgets6 libqt6gui6 libqt6core6; do
    grep -q "$library" <<<"$depends" || fail "Depends lacks $library: $depends"
done
echo "packages: $(basename "$runtime_deb") ($depends), $(basename "$dev_deb")"

# lintian on all three packages: errors and warnings fail, the informational tags are printed.
if command -v lintian >/dev/null; then
    report=$(lintian --fail-on error,warning "$build"/*uflgen*_*.deb 2>&1) || fail "lintian: $report"
    grep -v 'running with root privileges' <<<"$report" || true
    echo "lintian: no error and no warning on $(ls "$build"/*uflgen*_*.deb | wc -l) packages"
fi

if [[ "${CI:-}" == true && $(id -u) -eq 0 ]]; then
    apt-get install -y -qq "$runtime_deb" >/dev/null
    trap 'apt-get purge -y -qq uflgen >/dev/null 2>&1 || true' EXIT
    /usr/bin/uflgen-cli --help | grep -q -- "--format" || fail "installed uflgen-cli --help"
    if command -v man >/dev/null; then
        man -w uflgen-cli solve >/dev/null || fail "man uflgen-cli solve finds no page"
    fi
    command=$(sed -n 's/^Exec=//p' /usr/share/applications/$app_id.desktop)
    "$source/tests/ui/window/smoke_test.sh" "$(command -v "$command")" || fail "the menu entry's command"
    echo "installed package: menu command '$command' starts the window; uflgen-cli --help answers"
fi
echo "install and package checks passed"
