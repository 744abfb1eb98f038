#!/usr/bin/env bash
# Packages a Windows build for Windows users, into OUT_DIR (BUILD_DIR/package unless named):
#   ranvel-VERSION-windows-x64.zip        the folder ranvel: ranvel.exe, ranvel-count.exe,
#                                         README.txt and LICENSE.txt
#   ranvel-VERSION-windows-x64-setup.exe  the installer of the same files (ranvel.nsi)
# and prints their paths. VERSION is the product version of the programs' version information.
#   desktop/windows/package.sh BUILD_DIR [OUT_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
die() {
    echo "package-windows: $*" >&2
    exit 1
}
[ $# -ge 1 ] || die "usage: package.sh BUILD_DIR [OUT_DIR]"
[ -d "$1" ] || die "no Windows build in $1 (scripts/build-windows makes one)"
build=$(realpath "$1")
out=$(realpath -m "${2:-$build/package}")
for program in ranvel.exe ranvel-count.exe; do
    [ -f "$build/$program" ] || die "$program is missing from $build: the Windows build has not made it"
done
# What the build's resource script gave the programs: their version and the editor's icon.
resources=$build/res/windows
version=$(sed -n 's/^PRODUCTVERSION \([0-9]*\),\([0-9]*\),\([0-9]*\),\([0-9]*\)\r\?$/\1.\2.\3.\4/p' \
    "$resources/ranvel.rc" 2>/dev/null || true)
[ -n "$version" ] || die "no PRODUCTVERSION in $resources/ranvel.rc"
icon=$resources/ranvel-128.ico
[ -f "$icon" ] || die "no icon $icon"
command -v makensis >/dev/null || die "no makensis (Debian's nsis; scripts/install-deps installs it)"
name=ranvel-$version-windows-x64

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir "$stage/ranvel"
# Without the build's debugging information, which users have no use for.
for program in ranvel.exe ranvel-count.exe; do
    x86_64-w64-mingw32-strip -o "$stage/ranvel/$program" "$build/$program"
done
# Texts as Windows reads them: CR LF, and the README's UTF-8 marked as such, for any Notepad.
printf '\xef\xbb\xbf' >"$stage/ranvel/README.txt"
sed 's/\r\?$/\r/' "$source_dir/README.md" >>"$stage/ranvel/README.txt"
sed 's/\r\?$/\r/' "$source_dir/LICENSE" >"$stage/ranvel/LICENSE.txt"
files=(ranvel/ranvel.exe ranvel/ranvel-count.exe ranvel/README.txt ranvel/LICENSE.txt)

mkdir -p "$out"
rm -f "$out/$name.zip" "$out/$name-setup.exe"
# The same sources give the same zip: its times are those of the last commit.
mtime=$(TZ=UTC git -C "$source_dir" log -1 --date=format-local:'%Y-%m-%d %H:%M:%S UTC' \
    --format=%cd 2>/dev/null || echo '2026-01-01 00:00:00 UTC')
(cd "$stage" && cmake -E tar cf "$out/$name.zip" --format=zip --mtime="$mtime" "${files[@]}")
makensis -INPUTCHARSET UTF8 -V2 "-DVERSION=$version" "-DSTAGE=$stage/ranvel" "-DICON=$icon" \
    "-DOUTFILE=$out/$name-setup.exe" "$here/ranvel.nsi" >&2
echo "$out/$name.zip"
echo "$out/$name-setup.exe"
