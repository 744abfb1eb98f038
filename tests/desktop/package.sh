#!/usr/bin/env bash
# Builds the Debian package from the build folder with cpack and checks it with Debian's tools:
# it holds exactly the files that an install under /usr makes, its dependencies were found by
# dpkg-shlibdeps, and lintian finds no error in it.
#   package.sh BUILD_DIR VERSION
set -euo pipefail
build=$1
version=$2
. "$(dirname "$0")/common.sh"
(cd "$build" && cpack -G DEB -B "$work/out") >"$work/cpack.log" 2>&1 ||
    fail "cpack failed: $(cat "$work/cpack.log")"
deb=$work/out/ranvel_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $deb: $(ls "$work/out")"

DESTDIR=$work/stage cmake --install "$build" --prefix /usr >/dev/null
installed=$(cd "$work/stage" && find . -mindepth 1 -printf '%y %p\n' | sed 's|/$||' | sort)
packaged=$(dpkg-deb --contents "$deb" | awk '{ print substr($1, 1, 1), $6 }' | sed 's|/$||' |
    sed 's/^-/f/' | grep -v '^d \.$' | sort)
[ "$packaged" = "$installed" ] ||
    fail "the package's files differ from the install: $(diff <(echo "$installed") <(echo "$packaged"))"

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = ranvel ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)'"
depends=$(field Depends)
names=$(sed 's/ ([^)]*)//g; s/, /\n/g' <<<"$depends")
for library in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 libstdc++6; do
    grep -qxF "$library" <<<"$names" || fail "Depends lacks $library: $depends"
done
[ -n "$(field Description | sed -n 2p)" ] || fail "no long description"
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/ranvel/changelog.gz | gunzip |
    head -n 1 | grep -q "^ranvel ($version) " || fail "the changelog's last entry is not $version"

# Errors fail the test; warnings and notes are shown in its log.
lintian --fail-on error --display-info "$deb" >"$work/lintian.log" 2>&1 ||
    fail "lintian: $(cat "$work/lintian.log")"
sed 's/^/package: lintian: /' "$work/lintian.log"
echo "package: ok"
