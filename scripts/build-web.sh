#!/usr/bin/env bash
# Builds the web page into one folder: the core and the solver compiled to WebAssembly with
# emscripten, the page's files, the zip writer from npm and the table of optima.
# Usage: build-web.sh [SITE_DIR]   (default build/web/site)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
site=${1:-$root/build/web/site}
work=$root/build/web
jobs=${UFLGEN_JOBS:-$(nproc)}

# Debian's emscripten runs its JavaScript tools with the node on PATH; acorn comes from Debian's
# node modules, which another node does not search.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

emcmake cmake -S web -B "$work/wasm" -DCMAKE_BUILD_TYPE=Release -DUFLGEN_WARNINGS_AS_ERRORS=ON \
    "-DCMAKE_CXX_FLAGS=-fwasm-exceptions -msimd128 -msse2" "-DCMAKE_EXE_LINKER_FLAGS=-fwasm-exceptions -msimd128" >/dev/null
cmake --build "$work/wasm" -j "$jobs"

# The zip writer, at the version the lock file pins, installed into the build folder; npm's cache
# stays outside the tree.
mkdir -p "$work/npm"
cp web/package.json web/package-lock.json "$work/npm/"
if ! cmp -s web/package-lock.json "$work/npm/node_modules/.package-lock.json.copy" 2>/dev/null; then
    npm ci --prefix "$work/npm" --cache "${XDG_CACHE_HOME:-$HOME/.cache}/uflgen/npm" --no-audit --no-fund \
        --loglevel=error >/dev/null
    cp web/package-lock.json "$work/npm/node_modules/.package-lock.json.copy"
fi

rm -rf "$site"
mkdir -p "$site"
cp web/site/* "$site/"
cp "$work"/wasm/uflgen-{page,worker}.{mjs,wasm} "$site/"
cp "$work/npm/node_modules/fflate/esm/browser.js" "$site/fflate.js"
cp "$work/npm/node_modules/fflate/LICENSE" "$site/fflate-LICENSE.txt"
/usr/bin/python3 web/pack_optima.py docs/optima.csv "$site/optima.bin"
cp packaging/uflgen.svg "$site/"
echo "site: $site"
