#!/usr/bin/env bash
# The display the window is on: a start without one says why; a display that goes away while a
# text is modified (the X server killed, the Wayland compositor ended) keeps the text in a
# recovery file and saves the settings, as a signal does, and the editor ends with status 1, not
# with a crash.
set -euo pipefail
ranvel=$1
. "$(dirname "$0")/xvfb.sh"

# No display at all: one line, status 1, and nothing of Qt's abort.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$ranvel" memo.txt >"$work/app.log" 2>&1 ||
    status=$?
[ "$status" -eq 1 ] || fail "without a display: exit status $status"
[ "$(cat "$work/app.log")" = 'ranvel: no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset)' ] ||
    fail "without a display: $(cat "$work/app.log")"

# ended_by_lost_display WHAT LIMIT: the editor ($app) has ended once the display went; its text
# was "abcあい", the limit box held LIMIT (as stored: 8 hexadecimal digits).
ended_by_lost_display() {
    local what=$1 limit=$2 status=0
    for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$app" 2>/dev/null && fail "$what: the editor did not end"
    wait "$app" || status=$?
    app=
    [ "$status" -eq 1 ] || fail "$what: exit status $status"
    grep -q 'the display is gone; the settings are saved' "$work/app.log" ||
        fail "$what: stderr does not say so"
    grep -q "\"LimitChar\" = dword:$limit" "$XDG_CONFIG_HOME/ranvel/user.hive" 2>/dev/null ||
        fail "$what: settings not saved: $(grep Limit "$XDG_CONFIG_HOME/ranvel/user.hive" 2>&1)"
    local files=()
    mapfile -t files < <(find "$XDG_STATE_HOME/ranvel" -type f 2>/dev/null)
    [ ${#files[@]} -eq 1 ] || fail "$what: ${#files[@]} recovery files"
    [ "$(stat -c %a "${files[0]}")" = 600 ] || fail "$what: mode $(stat -c %a "${files[0]}")"
    cmp -s "${files[0]}" <(printf 'abc\x82\xa0\x82\xa2') || fail "$what: holds $(xxd "${files[0]}")"
    grep -qF "${files[0]}" "$work/app.log" || fail "$what: stderr does not name ${files[0]}"
}

# X11: the server killed under a modified text and a limit typed into its box.
export XDG_CONFIG_HOME=$work/x11/config XDG_STATE_HOME=$work/x11/state
start_xvfb 1280x800
"$ranvel" >"$work/app.log" 2>&1 &
app=$!
type_limit_and_text "$(window_named 'カウンテラ')" 77 'abcあい'
kill "$xvfb"
xvfb=
ended_by_lost_display X11 0000004d

# Wayland: the compositor ended under a text an assistive client typed (nothing else can type on
# a headless compositor).
if ! command -v weston >/dev/null || ! ls /usr/lib/*/qt6/plugins/platforms/libqwayland* >/dev/null 2>&1; then
    echo "display: weston or Qt's Wayland plugin missing, Wayland not tried"
    echo "display: ok"
    exit 0
fi
export XDG_CONFIG_HOME=$work/wayland/config XDG_STATE_HOME=$work/wayland/state
unset DISPLAY
start_accessibility
weston --backend=headless-backend.so --socket=wayland-ranvel >"$work/weston.log" 2>&1 &
weston=$!
trap 'kill "$weston" 2>/dev/null || true; kill "$bus" 2>/dev/null || true; cleanup' EXIT
for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/wayland-ranvel" ] && break; sleep 0.1; done
[ -S "$XDG_RUNTIME_DIR/wayland-ranvel" ] || fail "weston did not start: $(cat "$work/weston.log")"
WAYLAND_DISPLAY=wayland-ranvel QT_QPA_PLATFORM=wayland "$ranvel" >"$work/app.log" 2>&1 &
app=$!
PYTHONPATH=$(dirname "$0") /usr/bin/python3 -c '
import sys
from atspi_client import application, expect, the_text, units
from gi.repository import Atspi
app = application(sys.argv[1])
text = the_text(app)
Atspi.EditableText.insert_text(text, 0, "abcあい", units("abcあい"))
expect(app, text, "abcあい", "半角= 7")
' "$(basename "$ranvel")" || fail "the client could not type"
grep -qs LimitChar "$XDG_CONFIG_HOME/ranvel/user.hive" && fail "Wayland: settings stored before the end"
kill "$weston"
ended_by_lost_display Wayland 00000032
echo "display: ok"
