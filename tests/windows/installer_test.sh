#!/usr/bin/env bash
# The Windows installer as a user gets it: CPack makes it and the zip; both hold the window program
# (a GUI executable with its icon and version, no symbols) and the command-line tool; the installer
# installs silently with a Start-menu entry and an uninstaller, the installed programs run, and the
# uninstaller, started as the installed programs start it, removes it all again: files, folder,
# registry keys and its own copy in the temporary folder.
# Usage: installer_test.sh BUILD_DIR   (WINEPREFIX: the prefix to install into)
set -euo pipefail
source "$(dirname "$0")/desktop_lib.sh"
on_desktop "$0" "$(realpath "$1")"
build=$1
out=$(mktemp -d)
dest='C:\uflgen-install-test'
installed=$WINEPREFIX/drive_c/uflgen-install-test
trap 'rm -rf "$out" "$installed"; wineserver -k 2>/dev/null || true' EXIT

cpack --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 || { cat "$out/cpack.log"; fail cpack; }
installers=("$out"/uflgen-*-win64.exe)
zips=("$out"/uflgen-*-win64.zip)
((${#installers[@]} == 1 && ${#zips[@]} == 1)) || fail "expected one installer and one zip: $(ls "$out")"
installer=${installers[0]}
size=$(stat -c %s "$installer")
((size < 25 * 1024 * 1024)) || fail "installer of $size bytes, over 25 MiB"
echo "installer $(basename "$installer"): $size bytes, zip $(stat -c %s "${zips[0]}") bytes"

top=$(basename "${zips[0]}" .zip)
files=$(unzip -Z1 "${zips[0]}" | grep -v '/$' | sort | tr '\n' ' ')
# The two programs, the README, the licence and the notices, and the table of proven optima.
[[ "$files" == "$top/LICENSE.txt $top/README.md $top/THIRD-PARTY-NOTICES.txt $top/bin/uflgen-cli.exe $top/bin/uflgen.exe $top/share/doc/uflgen/optima.csv " ]] ||
    fail "zip holds: $files"
unzip -q "${zips[0]}" -d "$out/zip"
exe=$out/zip/$top/bin/uflgen.exe
headers=$(x86_64-w64-mingw32-objdump -p -h "$exe")
grep -q 'Subsystem.*Windows GUI' <<<"$headers" || fail "uflgen.exe is not a GUI program"
! grep -q '\.debug' <<<"$headers" || fail "uflgen.exe carries debug sections"
resources=$(wrestool -l "$exe")
grep -q 'type=14' <<<"$resources" || fail "uflgen.exe has no icon: $resources"
grep -q 'type=16' <<<"$resources" || fail "uflgen.exe has no version information: $resources"
cli_version=$(wrestool -x --raw -t 16 "$out/zip/$top/bin/uflgen-cli.exe" | strings -e l)
[[ "$cli_version" == *"uflgen command-line tool"*"uflgen-cli.exe"* ]] || fail "uflgen-cli.exe has no version information"
# The licence page shows the project's licence, not CPack's placeholder.
license_page=$(sed -n 's/.*MUI_PAGE_LICENSE "\(.*\)"/\1/p' "$out/_CPack_Packages/win64/NSIS/project.nsi")
[[ -f "$license_page" && "$(head -1 "$license_page")" == "MIT License" ]] || fail "licence page shows '$license_page'"

# The temporary folder, where the uninstaller leaves its copy; what earlier runs left in the prefix
# there does not count against this one.
temp=$("$wine" cmd /c echo %TEMP% | tr -d '\r')
temp=$(winepath -u "$temp")
rm -rf "$temp"/~nsu*.tmp
"$wine" "$installer" /S "/D=$dest"
for file in bin/uflgen.exe bin/uflgen-cli.exe Uninstall.exe LICENSE.txt THIRD-PARTY-NOTICES.txt README.md; do
    [[ -f "$installed/$file" ]] || fail "not installed: $file"
done
# The entry's folder is the one chosen at the first install (remembered in the registry).
shortcuts() { find "$WINEPREFIX/drive_c" -path '*/Start Menu/Programs/*' -name 'UFLP Benchmarks Generator.lnk'; }
[[ -n "$(shortcuts)" ]] || fail "no Start-menu entry"
uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall\uflgen'
registered() { "$wine" reg query "HKLM\\$uninstall_key" >/dev/null 2>&1 || "$wine" reg query "HKCU\\$uninstall_key" >/dev/null 2>&1; }
registered || fail "no entry in the installed programs"

digest=$("$wine" "$installed/bin/uflgen-cli.exe" -q 332 | sha256sum | cut -d' ' -f1)
[[ "$digest" == 8c617614cc40eac2fdc8859a2e325bdd6e607cc4f08f43d8a4e37cc53fc1cf61 ]] || fail "installed tool wrote $digest"
"$wine" "$installed/bin/uflgen.exe" 2>/dev/null &
pid=$!
id=$(await 60 window_titled "$main_title") || fail "the installed program showed no window"
wmctrl -i -c "$id"
wait "$pid" || fail "the installed program ended with $?"

# Uninstalled as the Start menu and the installed programs start it: the uninstaller copies itself
# into the temporary folder, runs from there and ends at once; the copy removes everything, itself
# last.
vendor_key='HKLM\Software\uflgen developers'
"$wine" reg query "$vendor_key" >/dev/null 2>&1 || fail "no $vendor_key key after installing"
"$wine" "$installed/Uninstall.exe" /S
leftovers() {
    [[ -e "$installed" ]] && echo "$installed"
    "$wine" reg query "$vendor_key" >/dev/null 2>&1 && echo "$vendor_key"
    find "$temp" -maxdepth 1 -name '~nsu*.tmp' 2>/dev/null
    [[ -n "$(shortcuts)" ]] && echo "Start-menu entries: $(shortcuts)"
    registered && echo "the entry in the installed programs"
    return 0
}
# Each look asks the registry a few times, which takes a while under Wine: thirty seconds by the
# clock, not by the number of looks.
deadline=$((SECONDS + 30))
until [[ -z "$(leftovers)" ]]; do
    ((SECONDS < deadline)) || fail "left after uninstalling: $(leftovers | tr '\n' ' ')"
    sleep 0.5
done
echo "installed, run and uninstalled, nothing left"
