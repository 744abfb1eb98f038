#!/usr/bin/env bash
# An assistive client edits the text over AT-SPI (a private D-Bus session with the accessibility
# bus): its edits meet the editor's entering rules and counts, and a text edited only this way
# is not closed without the save prompt, whose buttons are in Japanese.
set -euo pipefail
ranvel=$1
. "$(dirname "$0")/xvfb.sh"
start_xvfb 1280x800
start_accessibility

export XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state
"$ranvel" >"$work/app.log" 2>&1 &
app=$!
win=$(window_named 'カウンテラ')
/usr/bin/python3 "$(dirname "$0")/atspi_client.py" "$(basename "$ranvel")" ||
    fail "the client's edits did not arrive as they should"

# File menu, Exit: the save prompt is a second window captioned with the application's name.
xdotool windowactivate --sync "$win" 2>/dev/null || true
xdotool key alt+f
sleep 0.3
xdotool key x
prompt=
for _ in $(seq 100); do
    [ "$(xdotool search --onlyvisible --name 'カウンテラ' 2>/dev/null | wc -l)" -ge 2 ] && prompt=1 && break
    sleep 0.1
done
[ -n "$prompt" ] || fail "no save prompt for a text edited only by the client"
sleep 0.3
# Qt's own buttons speak Japanese like the rest of the window; the picture stays beside the test
# for a person to look at.
import -window root "$PWD/save-prompt.png" 2>/dev/null || true
buttons=$(/usr/bin/python3 "$(dirname "$0")/atspi_buttons.py" "$(basename "$ranvel")" | tail -n 3)
[ "$buttons" = $'はい(Y)\nいいえ(N)\nキャンセル' ] || fail "the save prompt's buttons: $buttons"
xdotool key n
for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
wait "$app" || fail "the editor exited with $?"
app=
echo "accessibility: ok"
