#!/usr/bin/env bash
# Holds a key on a real X server, whose own repeat types it again and again: the panel's message
# line stays as it was while the key is held and changes only when it is let go.
set -euo pipefail
ranvel=$1
. "$(dirname "$0")/xvfb.sh"
start_xvfb 1280x800
# Repeat after 250 ms, then 25 times a second.
xset r on
xset r rate 250 25

export XDG_CONFIG_HOME=$work/config
"$ranvel" >"$work/app.log" 2>&1 &
app=$!
win=$(window_named 'カウンテラ')
eval "$(xdotool getwindowgeometry --shell "$win")"
click_at $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
sleep 0.5

# The bottom of the window: the panel with its message line, and the status bar.
strip() { import -window root -crop "${WIDTH}x70+${X}+$((Y + HEIGHT - 70))" "$work/$1.png"; }
differs() { [ "$(compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1 || true)" != 0 ]; }

# What the click changed (the focus leaving the limit box) has settled once two looks agree.
strip before
for _ in $(seq 50); do
    sleep 0.2
    strip settled
    differs before settled || break
    mv "$work/settled.png" "$work/before.png"
done
differs before settled && fail "the window does not settle"
xdotool keydown a
sleep 1.5
strip held
xdotool keyup a
sleep 0.5
strip released

differs before held && fail "the message changed while the key was held"
differs before released || fail "the message did not change when the key was let go"

# X's repeat did type the key again and again.
xdotool key ctrl+a
for _ in $(seq 50); do
    copied=$(xclip -selection clipboard -o 2>/dev/null || true)
    [ -n "$copied" ] && break
    sleep 0.1
done
[[ "$copied" =~ ^aaaaa+$ ]] || fail "the held key typed '$copied'"
echo "held key: ok (${#copied} characters)"
