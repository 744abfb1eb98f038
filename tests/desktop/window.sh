#!/usr/bin/env bash
# The installed editor as the desktop starts it, on a real X server: "Open with" through gio and
# xdg-open starts "ranvel FILE"; the window's WM_CLASS is the desktop entry's, also when the
# program is started under another name; the window's icon is the menu's picture.
#   window.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
build=$2
here=$(dirname "$0")
. "$source_dir/tests/smoke/xvfb.sh"
prefix=$work/prefix
BUILD_DIR=$build "$source_dir/scripts/install" --no-build --prefix "$prefix" >"$work/install.log" 2>&1 ||
    fail "scripts/install failed: $(cat "$work/install.log")"
start_xvfb 1280x800

# A desktop with nothing of its own: the installed tree first, the system's MIME database after it.
export PATH=$prefix/bin:$PATH XDG_DATA_DIRS=$prefix/share:/usr/share XDG_DATA_HOME=$work/data
export XDG_CONFIG_HOME=$work/config XDG_CONFIG_DIRS=$work/etc XDG_CACHE_HOME=$work/cache
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION GNOME_DESKTOP_SESSION_ID KDE_FULL_SESSION
mkdir -p "$XDG_CONFIG_HOME"
entry=$prefix/share/applications/ranvel.desktop
wm_class=$(sed -n 's/^StartupWMClass=//p' "$entry")

# The id of the editor's visible window once there is one.
editor_window() { window_named 'カウンテラ' 20; }
window_pid() { xprop -id "$1" _NET_WM_PID | sed 's/.*= //'; }
window_class() { xprop -id "$1" WM_CLASS | sed 's/.*= "[^"]*", "\([^"]*\)"/\1/'; }
close_editor() {
    kill "$1"
    for _ in $(seq 100); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.1; done
    fail "the editor did not end"
}

# The user's choice of カウンテラ for plain text, as "Open with" and "always" leave it.
gio mime text/plain ranvel.desktop >/dev/null
file="$work/メモ 1.txt"
echo 'テキスト' >"$file"
for opener in "gio open" "xdg-open"; do
    $opener "$file" >"$work/app.log" 2>&1 &
    opened=$!
    win=$(editor_window)
    pid=$(window_pid "$win")
    mapfile -d '' argv <"/proc/$pid/cmdline"
    [ "${argv[0]##*/}" = ranvel ] && [ "${#argv[@]}" -eq 2 ] && [ "${argv[1]}" = "$file" ] ||
        fail "$opener started: ${argv[*]}"
    [ "$(window_class "$win")" = "$wm_class" ] || fail "WM_CLASS is $(xprop -id "$win" WM_CLASS)"
    if [ "$opener" = "gio open" ]; then
        xprop -id "$win" -notype -f _NET_WM_ICON 32c '=$0+' _NET_WM_ICON >"$work/icon"
        python3 "$here/icons_match.py" "$work/icon" \
            "$prefix"/share/icons/hicolor/{16x16,32x32,48x48}/apps/ranvel.png ||
            fail "the window's icon is not the installed icon"
    fi
    close_editor "$pid"
    wait "$opened" 2>/dev/null || true
done

# Started under another name (a launcher's link), the window still belongs to the entry.
ln -s "$prefix/bin/ranvel" "$work/editor"
"$work/editor" >"$work/app.log" 2>&1 &
app=$!
win=$(editor_window)
[ "$(window_class "$win")" = "$wm_class" ] || fail "WM_CLASS is $(xprop -id "$win" WM_CLASS)"
close_editor "$app"
app=
echo "desktop window: ok"
