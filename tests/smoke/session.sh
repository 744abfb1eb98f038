#!/usr/bin/env bash
# The end of a desktop session, through a session manager speaking XSMP: the save prompt offers
# a modified text; Cancel keeps the session and the text, No ends the editor with its settings
# saved and nothing kept, Yes saves the text first.
set -euo pipefail
ranvel=$1
manager=$2
. "$(dirname "$0")/xvfb.sh"
start_xvfb 1280x800
sm=
trap '[ -n "$sm" ] && kill "$sm" 2>/dev/null; cleanup' EXIT
export ICEAUTHORITY=$work/iceauthority

# until_logged TEXT [TIMES]: the session manager has said it (so many times).
until_logged() {
    for _ in $(seq 100); do
        [ "$(grep -cF "$1" "$work/sm.log" || true)" -ge "${2:-1}" ] && return
        sleep 0.1
    done
    fail "the session manager never said '$1': $(cat "$work/sm.log")"
}

# until_windows N: as many windows captioned with the application's name are shown.
until_windows() {
    for _ in $(seq 100); do
        [ "$(xdotool search --onlyvisible --name 'カウンテラ' 2>/dev/null | wc -l)" -ge "$1" ] && return
        sleep 0.1
    done
    fail "not $1 windows of the editor"
}

# start CASE: the session manager, the editor as its client, and a text typed into it.
start() {
    export XDG_CONFIG_HOME=$work/$1/config XDG_STATE_HOME=$work/$1/state
    "$manager" >"$work/sm.log" 2>&1 &
    sm=$!
    for _ in $(seq 50); do [ -s "$work/sm.log" ] && break; sleep 0.1; done
    SESSION_MANAGER=$(head -n 1 "$work/sm.log") "$ranvel" >"$work/app.log" 2>&1 &
    app=$!
    until_logged registered
    local win
    win=$(window_named 'カウンテラ')
    eval "$(xdotool getwindowgeometry --shell "$win")"
    click_at $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
    sleep 0.3
    xdotool type --delay 150 'abc'
    sleep 0.3
}

# ended: the editor ended of itself, with its settings saved and no text kept.
ended() {
    for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
    wait "$app" || fail "the editor exited with $?"
    app=
    wait "$sm" || true
    sm=
    grep -q 'LimitChar' "$XDG_CONFIG_HOME/ranvel/user.hive" || fail "no settings in the hive"
    [ -z "$(find "$XDG_STATE_HOME" -type f 2>/dev/null)" ] || fail "a text was kept"
}

start discard
kill -USR1 "$sm"
until_logged interact
until_windows 2
sleep 0.3
xdotool key Escape
until_logged 'shutdown cancelled'
sleep 0.5
kill -0 "$app" 2>/dev/null || fail "the editor ended although the user cancelled"
# Asked again: No ends the session and the editor.
kill -USR1 "$sm"
until_logged interact 3 # the first request, its end, the second request
until_windows 2
sleep 0.3
xdotool key n
until_logged 'saved, die'
ended

start save
kill -USR1 "$sm"
until_windows 2
sleep 0.3
xdotool key y
# The save dialog.
xdotool search --sync --onlyvisible --name 'Save As' >/dev/null
sleep 0.5
xdotool type --delay 50 "$work/saved.txt"
xdotool key Return
until_logged 'saved, die'
ended
cmp -s "$work/saved.txt" <(printf 'abc') || fail "saved $(xxd "$work/saved.txt" 2>&1)"
echo "session: ok"
