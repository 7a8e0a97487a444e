#!/usr/bin/env bash
# Builds a static Qt for 64-bit Windows from Debian's qt6-base source package with MinGW-w64: only
# Core, Gui, Widgets and Test, the windows and offscreen platforms and the Windows styles. The
# result goes into a cache folder outside the tree and is reused while the options stay the same.
# Usage: build-qt-windows.sh [--prefix]   (--prefix prints the cache folder and builds nothing)
# UFLGEN_QT_JOBS sets the parallel jobs (default: the number of cores).
set -euo pipefail
# One block, read whole before it runs: a checkout that changes this file during the long build
# cannot change what the running build does next.
{
root=$(cd "$(dirname "$0")/.." && pwd)

# The host tools (moc, rcc, uic) come from Debian's Qt, so the sources must be the same version.
qt_package=qt6-base
qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null) || {
    echo "build-qt-windows.sh: qt6-base-dev is not installed (scripts/install-deps.sh test)" >&2
    exit 1
}

qt_options=(
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_BUILD_TYPE=Release
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
    # Modules the window and its tests do not use.
    -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_xml=OFF -DFEATURE_dbus=OFF
    -DFEATURE_concurrent=OFF -DFEATURE_printsupport=OFF -DFEATURE_pdf=OFF
    -DFEATURE_vulkan=OFF -DFEATURE_gif=OFF -DFEATURE_jpeg=OFF -DFEATURE_ico=OFF
    -DFEATURE_textmarkdownreader=OFF -DFEATURE_textmarkdownwriter=OFF -DFEATURE_textodfwriter=OFF
    -DFEATURE_sessionmanager=OFF -DFEATURE_icu=OFF -DFEATURE_zstd=OFF
    # Debian's tarball has no 3rdparty/wintab, which tablet input needs.
    -DFEATURE_tabletevent=OFF
    # No Direct2D platform plugin. Direct2D itself stays: without it this version's windows platform
    # plugin misses the DirectWrite font database it refers to.
    -DFEATURE_direct2d1_1=OFF
    # OpenGL stays on (dynamic): the windows platform plugin of this version does not build without.
)
compiler_versions=$(dpkg-query -W -f='${Package} ${Version}\n' \
    g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev 2>/dev/null || true)
recipe=1  # raised when the build below changes in a way the options do not show
hash=$(printf '%s\n' "$qt_version" "${qt_options[@]}" "$compiler_versions" "$recipe" | sha256sum | cut -c1-12)
cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/uflgen
prefix=$cache_root/qt-6.4.2-mingw-$hash

if [[ "${1:-}" == --prefix ]]; then
    echo "$prefix"
    exit 0
fi
if [[ -d "$prefix" ]]; then
    echo "Qt for Windows: $prefix (cached)"
    exit 0
fi

"$root/scripts/install-deps.sh" test
jobs=${UFLGEN_QT_JOBS:-$(nproc)}
mkdir -p "$cache_root"
# Builds left by a killed run are removed; one that is still running is left alone.
for old in "$cache_root"/.build-*; do
    [[ -d "$old" ]] || continue
    owner=${old##*/.build-}
    owner=${owner%%-*}
    kill -0 "$owner" 2>/dev/null || rm -rf "$old"
done
work=$(mktemp -d "$cache_root/.build-$$-XXXXXX")
trap 'rm -rf "$work"' EXIT

# Debian's source package through an apt configuration of our own: the machine's Debian mirrors
# as deb-src entries, with their own lists and cache folders. The machine's apt setup is only read.
apt_dir=$work/apt
mkdir -p "$apt_dir/parts" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$work/src"
codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
signed=""
[[ -f "$keyring" ]] && signed="[signed-by=$keyring] "
apt-get indextargets --format '$(SITE) $(RELEASE) $(COMPONENT)' 'Created-By: Packages' |
    awk -v c="$codename" -v s="$signed" '$3 == "main" && ($2 == c || $2 == c "-updates" || $2 == c "-security") {
        print "deb-src " s $1 " " $2 " main" }' | sort -u >"$apt_dir/sources.list"
if [[ ! -s "$apt_dir/sources.list" ]]; then
    echo "build-qt-windows.sh: the machine's apt sources name no Debian $codename mirror" >&2
    exit 1
fi
apt_options=(
    -o "Dir::Etc::sourcelist=$apt_dir/sources.list" -o "Dir::Etc::sourceparts=$apt_dir/parts"
    -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o Acquire::Languages=none
    -o "APT::Sandbox::User=$(id -un)"
)
echo "=== Qt for Windows: fetching $qt_package $qt_version"
apt-get "${apt_options[@]}" -qq update
(cd "$work/src" && apt-get "${apt_options[@]}" -qq source "$qt_package=$qt_version" >"$work/source.log" 2>&1) || {
    cat "$work/source.log" >&2
    exit 1
}
source_dir=$(find "$work/src" -mindepth 1 -maxdepth 1 -type d -name "$qt_package-*")

echo "=== Qt for Windows: configuring into $prefix"
TIMEFORMAT='%R %U %S'
configure_log=$work/configure.log
if ! cmake -G Ninja -S "$source_dir" -B "$work/build" \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/mingw-w64.cmake" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake" \
    -DCMAKE_INSTALL_PREFIX="$prefix" "${qt_options[@]}" >"$configure_log" 2>&1; then
    tail -40 "$configure_log" >&2
    exit 1
fi

echo "=== Qt for Windows: building with $jobs jobs"
{ time ninja -C "$work/build" -j "$jobs" >"$work/build.log" 2>&1; } 2>"$work/time" || {
    tail -40 "$work/build.log" >&2
    exit 1
}
read -r wall user system <"$work/time"
DESTDIR=$work/stage cmake --install "$work/build" >/dev/null
printf 'qt %s\noptions %s\ncompilers %s\nbuild wall %s s, CPU %s s (user %s s, system %s s), %s jobs\n' \
    "$qt_version" "${qt_options[*]}" "${compiler_versions//$'\n'/, }" "$wall" \
    "$(awk -v u="$user" -v s="$system" 'BEGIN { print u + s }')" "$user" "$system" "$jobs" \
    >"$work/stage$prefix/uflgen-build.txt"
# One rename puts the finished Qt in place, so a half-built one is never taken for the cache.
if ! mv -T "$work/stage$prefix" "$prefix" 2>/dev/null && [[ ! -d "$prefix" ]]; then
    echo "build-qt-windows.sh: cannot move the build into $prefix" >&2
    exit 1
fi
cat "$prefix/uflgen-build.txt"
echo "Qt for Windows: $prefix"
exit
}
