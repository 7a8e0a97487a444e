#!/usr/bin/env bash
# Installs the Python package into a staging folder and imports it from there with Debian's
# python3, then builds the python3-uflgen Debian package and checks its files and dependencies:
# the module in Debian's python3 folder, the Dask example in the doc folder, run from the package's
# own files. On CI (as root) the package is also installed with apt-get, its module and example
# used from /, and removed again.
# Usage: check_package.sh BUILD_DIR PYTHON
set -euo pipefail
build=$(cd "$1" && pwd)
python=$2
work=$build/python-package
optima=$(cd "$(dirname "$0")/../../docs" && pwd)/optima.csv
fail() { echo "FAIL: $*" >&2; exit 1; }

# Run where no uflgen folder is beside the working directory: the import must find the installed one.
rm -rf "$work"
mkdir -p "$work/run"
cd "$work/run"
probe='import uflgen; print(uflgen.cost_matrix(332)[35, 0]); print(uflgen.__file__)'

DESTDIR=$work/stage cmake --install "$build" --component python --prefix /usr >/dev/null
site=$(cd "$work/stage/usr" && find lib -path '*dist-packages/uflgen/__init__.py' | sed 's|/uflgen/__init__.py$||')
[[ -n "$site" ]] || fail "no uflgen package folder in the staged install"
for file in __init__.py _uflgen.pyi py.typed; do
    [[ -f "$work/stage/usr/$site/uflgen/$file" ]] || fail "missing $site/uflgen/$file"
done
# The staged folder must be one Debian's interpreter searches once it is installed under /usr.
"$python" -c "import sys; sys.exit(0 if '/usr/$site' in sys.path else 1)" ||
    fail "/usr/$site is not on $python's path"
output=$(PYTHONPATH=$work/stage/usr/$site "$python" -c "$probe")
[[ $(sed -n 1p <<<"$output") == 3 ]] || fail "the staged package printed: $output"
[[ $(sed -n 2p <<<"$output") == "$work/stage/usr/$site/uflgen/__init__.py" ]] || fail "imported from elsewhere: $output"
echo "staged install: $site/uflgen imports and gives g[36][1] = 3"

# The package files are built in a folder of their own, apart from any other packaging run.
(cd "$build" && cpack -G DEB -B "$work/debs" >/dev/null)
deb=$(ls "$work"/debs/python3-uflgen_*.deb)
files=$(dpkg-deb -c "$deb")
deb_site=usr/lib/python3/dist-packages
for path in __init__.py _uflgen.pyi py.typed "_uflgen.cpython-"; do
    grep -q "/$deb_site/uflgen/$path" <<<"$files" || fail "$deb lacks $deb_site/uflgen/$path"
done
example=usr/share/doc/python3-uflgen/examples/optima_dask.py
for path in $example usr/share/doc/python3-uflgen/copyright usr/share/doc/python3-uflgen/changelog.gz; do
    grep -q " \./$path\$" <<<"$files" || fail "$deb lacks $path"
done

# The example as the package has it, with the package's module: two codes on one local worker.
check_example() {
    local root=$1 pythonpath=$2
    PYTHONPATH=$pythonpath "$python" "$root/$example" --local 1 -o "$work/run/optima.csv" 7..8 ||
        fail "$root/$example failed"
    [[ $(cut -d, -f1-6 "$work/run/optima.csv") == "$(sed -n '1p; /^[78],/p' "$optima" | cut -d, -f1-6)" ]] ||
        fail "$root/$example wrote: $(cat "$work/run/optima.csv")"
}
dpkg-deb -x "$deb" "$work/deb-root"
if "$python" -c 'import dask.distributed' 2>/dev/null; then
    check_example "$work/deb-root" "$work/deb-root/$deb_site"
    echo "the package's Dask example solves codes 7 and 8 with the package's module"
fi
depends=$(dpkg-deb -f "$deb" Depends)
for needed in "python3 (>= 3.11)" "python3 (<< 3.12)" python3-numpy libc6 libstdc++6; do
    grep -qF "$needed" <<<"$depends" || fail "Depends lacks $needed: $depends"
done
echo "package: $(basename "$deb") ($depends)"

if [[ "${CI:-}" == true && $(id -u) -eq 0 ]]; then
    apt-get install -y -qq "$deb" >/dev/null
    trap 'apt-get purge -y -qq python3-uflgen >/dev/null 2>&1 || true' EXIT
    output=$(cd / && /usr/bin/python3 -c "$probe")
    [[ $(sed -n 1p <<<"$output") == 3 ]] || fail "the installed package printed: $output"
    echo "installed package: python3 -c 'import uflgen; ...' prints 3 from $(sed -n 2p <<<"$output")"
    if "$python" -c 'import dask.distributed' 2>/dev/null; then
        (cd / && check_example "" "")
        echo "installed package: /$example solves codes 7 and 8"
    fi
fi
echo "python package checks passed"
