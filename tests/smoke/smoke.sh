#!/usr/bin/env bash
# Starts the editor on a real X server, types into it, copies it all, closes it from the menu and
# looks for the settings in the profile store.
set -euo pipefail
ranvel=$1
. "$(dirname "$0")/xvfb.sh"
start_xvfb 1280x800

"$ranvel" >"$work/app.log" 2>&1 &
app=$!
win=$(window_named 'カウンテラ')
eval "$(xdotool getwindowgeometry --shell "$win")"
# The frame opens at the top right of the screen.
[ "$((X + WIDTH))" -eq 1280 ] || fail "window not at the right edge: x=$X width=$WIDTH"

# Into the text area, the middle of the window.
click_at $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
sleep 0.3
xdotool type --delay 150 'abcあい'
sleep 0.3
xdotool key ctrl+a
# A slow machine may take a moment; wait up to 10 s for the copy.
for _ in $(seq 100); do
    copied=$(xclip -selection clipboard -o 2>/dev/null || true)
    [ "$copied" = 'abcあい' ] && break
    sleep 0.1
done
[ "$copied" = 'abcあい' ] || fail "clipboard holds '$copied'"

# File menu, Exit; the save prompt is a second window captioned with the application's name:
# discard the text.
exit_from_menu n

hive=$XDG_CONFIG_HOME/ranvel/user.hive
[ -f "$hive" ] || fail "no profile store at $hive"
grep -q 'LimitChar' "$hive" || fail "LimitChar missing: $(cat "$hive")"
grep -q 'LimitMode' "$hive" || fail "LimitMode missing: $(cat "$hive")"
grep -q '警告する' "$hive" || fail "the warn mode was not stored: $(cat "$hive")"
echo "smoke: ok"
