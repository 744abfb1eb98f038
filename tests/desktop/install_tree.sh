#!/usr/bin/env bash
# Installs with scripts/install into a prefix that already holds someone else's desktop entry,
# checks the tree with the desktop's own tools, installs again over it, and uninstalls: the prefix
# is then exactly as it was before.
#   install_tree.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
build=$2
. "$(dirname "$0")/common.sh"
export LC_ALL=C.UTF-8
prefix=$work/prefix
mkdir -p "$prefix/share/applications"
printf '[Desktop Entry]\nType=Application\nName=Other\nExec=other\n' \
    >"$prefix/share/applications/other.desktop"
snapshot() { (cd "$prefix" && find . -printf '%y %p\n' | sort); }
before=$(snapshot)

install_into "$source_dir" "$build" "$prefix"
files=$(cd "$prefix" && find . ! -type d | sort)
expected='./bin/ranvel
./bin/ranvel-count
./lib/ranvel/ranvel-print.so
./share/applications/mimeinfo.cache
./share/applications/other.desktop
./share/applications/ranvel.desktop
./share/doc/ranvel/changelog.gz
./share/doc/ranvel/copyright
./share/icons/hicolor/128x128/apps/ranvel.png
./share/icons/hicolor/16x16/apps/ranvel.png
./share/icons/hicolor/32x32/apps/ranvel.png
./share/icons/hicolor/48x48/apps/ranvel.png
./share/icons/hicolor/64x64/apps/ranvel.png
./share/man/man1/ranvel-count.1.gz
./share/man/man1/ranvel.1.gz
./share/metainfo/io.github.ranvel.metainfo.xml
./share/ranvel/installed'
[ "$files" = "$expected" ] || fail "installed files differ: $(diff <(echo "$expected") <(echo "$files"))"

# The programs run from the tree: the counter counts, and the editor ends at once on -Register.
counted=$(printf 'abc\xe3\x81\x82\xe3\x81\x84' | "$prefix/bin/ranvel-count" --utf8) ||
    fail "ranvel-count failed"
[ "$counted" = '半角= 7  全角= 3' ] || fail "ranvel-count printed '$counted'"
XDG_CONFIG_HOME=$work/config QT_QPA_PLATFORM=offscreen timeout 20 "$prefix/bin/ranvel" -Register \
    >"$work/ranvel.log" 2>&1 || fail "ranvel -Register ended with status $?: $(cat "$work/ranvel.log")"
# The installed editor finds its print module where the tree has it.
printf 'abc\r\n' >"$work/page.txt"
XDG_CONFIG_HOME=$work/config QT_QPA_PLATFORM=offscreen timeout 30 "$prefix/bin/ranvel" -pt \
    "$work/page.txt" x x "$work/page.pdf" >"$work/ranvel.log" 2>&1 ||
    fail "ranvel -pt ended with status $?: $(cat "$work/ranvel.log")"
[ -s "$work/page.pdf" ] || fail "ranvel -pt wrote no PDF"

# The menu entry: valid, started as "ranvel FILE" from the installed programs, its icon installed.
entry=$prefix/share/applications/ranvel.desktop
desktop-file-validate "$entry" || fail "desktop-file-validate rejects the entry"
[ "$(desktop_key "$entry" Exec)" = 'ranvel %f' ] || fail "Exec is '$(desktop_key "$entry" Exec)'"
[ "$(PATH=$prefix/bin command -v "$(desktop_key "$entry" TryExec)")" = "$prefix/bin/ranvel" ] ||
    fail "TryExec does not name the installed editor"
[ "$(desktop_key "$entry" StartupWMClass)" = ranvel ] || fail "StartupWMClass is not ranvel"
icon=$(desktop_key "$entry" Icon)
for size in 16 32 48 64 128; do
    png=$prefix/share/icons/hicolor/${size}x$size/apps/$icon.png
    report=$(pngcheck "$png") || fail "pngcheck: $report"
    case $report in
    *"(${size}x$size, 32-bit RGB+alpha"*) ;;
    *) fail "not a $size x $size RGBA picture: $report" ;;
    esac
done

# The AppStream data, alone and as the tree it describes (desktop entry, icons).
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/io.github.ranvel.metainfo.xml" \
    >"$work/as.log" 2>&1 || fail "appstreamcli validate: $(cat "$work/as.log")"
appstreamcli validate-tree --no-net "$prefix" >"$work/as.log" 2>&1 ||
    fail "appstreamcli validate-tree: $(cat "$work/as.log")"
# What a software centre lists: the catalogue composed from the tree, with its icons.
appstreamcli compose --no-net --prefix=/ --origin=ranvel --result-root="$work/catalog" "$prefix" \
    >"$work/as.log" 2>&1 || fail "appstreamcli compose: $(cat "$work/as.log")"
for size in 64x64 128x128; do
    [ -f "$work/catalog/share/swcatalog/icons/ranvel/$size/io.github.ranvel.png" ] ||
        fail "the catalogue has no $size icon: $(cd "$work/catalog" && find . -type f)"
done

# The manual pages: found by man in the tree, formatted without a warning.
for page in ranvel ranvel-count; do
    path=$(MANPATH=$prefix/share/man man -w "$page") || fail "man does not find $page"
    [ "$path" = "$prefix/share/man/man1/$page.1.gz" ] || fail "man finds $page at $path"
    warnings=$(MANWIDTH=80 man --warnings -l "$path" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man warns about $page: $warnings"
done

# "Open with": the desktop's MIME lookup lists the editor for plain text.
apps=$(PATH=$prefix/bin:$PATH XDG_DATA_DIRS=$prefix/share:/usr/share XDG_DATA_HOME=$work/data \
    XDG_CONFIG_HOME=$work/config XDG_CONFIG_DIRS=$work/config gio mime text/plain)
registered=$(awk '/^Registered applications:/ { on = 1; next } /^[^[:space:]]/ { on = 0 }
                  on { print $1 }' <<<"$apps")
grep -qx ranvel.desktop <<<"$registered" || fail "gio does not offer ranvel.desktop for text/plain: $apps"

# Installing again lists the same; uninstalling leaves the prefix as it was.
list=$(cat "$prefix/share/ranvel/installed")
install_into "$source_dir" "$build" "$prefix"
[ "$(cat "$prefix/share/ranvel/installed")" = "$list" ] || fail "a second install lists other files"
"$source_dir/scripts/uninstall" --prefix "$prefix" 2>"$work/uninstall.log" ||
    fail "scripts/uninstall failed: $(cat "$work/uninstall.log")"
after=$(snapshot)
[ "$after" = "$before" ] || fail "uninstall left the prefix changed: $(diff <(echo "$before") <(echo "$after"))"
echo "install tree: ok"
