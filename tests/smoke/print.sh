#!/usr/bin/env bash
# The print switches on a real X server: "-pt FILE x x DIR/out.pdf" writes the PDF without a
# window ever appearing; a printer that does not exist brings the message box, and status 1.
set -euo pipefail
ranvel=$1
. "$(dirname "$0")/xvfb.sh"
start_xvfb 1280x800
command -v pdftotext >/dev/null || fail "pdftotext (poppler-utils) is missing"

export XDG_CONFIG_HOME=$work/config
# No real printer is reached: CUPS is asked at a socket where none listens.
export CUPS_SERVER=$work/no-cups.sock
unset PRINTER LPDEST
printf '\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x88\xf3\x8d\xfc\r\nabc\r\n' >"$work/file.txt" # 日本語の印刷

"$ranvel" -pt "$work/file.txt" x x "$work/out.pdf" >"$work/app.log" 2>&1 &
app=$!
# Watch for any mapped window for as long as the editor runs.
seen=
while kill -0 "$app" 2>/dev/null; do
    if xdotool search --onlyvisible --name '.' >/dev/null 2>&1; then
        seen=yes
        break
    fi
    sleep 0.02
done
status=0
wait "$app" || status=$?
app=
[ -z "$seen" ] || fail "a window appeared while printing to a PDF"
[ "$status" -eq 0 ] || fail "exit status $status for a PDF that should have been written"
text=$(pdftotext -layout "$work/out.pdf" -)
[ "$(printf '%s' "$text" | sed -n 1p)" = '日本語の印刷' ] || fail "the PDF says: $text"
[ "$(printf '%s' "$text" | sed -n 2p)" = 'abc' ] || fail "the PDF says: $text"

"$ranvel" -pt "$work/file.txt" no-such-printer x x >"$work/app.log" 2>&1 &
app=$!
win=$(window_named 'カウンテラ' 20)
import -window root "$work/message.png" 2>/dev/null || true
# No window manager: the pointer gives the box the keyboard.
eval "$(xdotool getwindowgeometry --shell "$win")"
click_at $((X + WIDTH / 2)) $((Y + 5))
sleep 0.3
xdotool key Return
for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app" 2>/dev/null && fail "the editor did not end after the message"
status=0
wait "$app" || status=$?
app=
[ "$status" -eq 1 ] || fail "exit status $status for a printer that does not exist"
[ -n "${RANVEL_SHOT:-}" ] && cp "$work/message.png" "$RANVEL_SHOT"
echo "print smoke: ok"
