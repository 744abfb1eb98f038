#!/usr/bin/env bash
# Opens a Japanese file named on the command line on a real X server, reads its count on the
# labels as a screen reader does, types into it and saves it with Ctrl+S, which keeps the file's
# ACL and attributes; a file another program changed meanwhile is replaced only after a question,
# which No answers; the same save for a UTF-8 draft with LF line ends, which stays UTF-8 with LF;
# then, under a file size limit (ulimit -f), a save that cannot be written is reported and the
# editor goes on with the file as it was.
set -euo pipefail
ranvel=$1
. "$(dirname "$0")/xvfb.sh"
start_xvfb 1280x800
start_accessibility

# 日本語 in code page 932, and a line break.
printf '\x93\xfa\x96\x7b\x8c\xea\r\n' >"$work/file.txt"

wait_for_bytes() { # file expected-hex
    for _ in $(seq 100); do
        [ "$(od -An -tx1 -v "$1" | tr -d ' \n')" = "$2" ] && return 0
        sleep 0.1
    done
    fail "$1 holds $(od -An -tx1 -v "$1" | tr -d ' \n'), not $2"
}
click_text() { # window
    eval "$(xdotool getwindowgeometry --shell "$1")"
    click_at $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
    sleep 0.3
}

# What the save must keep: an ACL and an attribute of the user's, where the file system has them.
looks() {
    stat -c '%u %g %a %h' "$1"
    getfacl --absolute-names -p "$1" 2>/dev/null
    getfattr --absolute-names -d -m - "$1" 2>/dev/null
}
setfacl -m u:2001:rw "$work/file.txt" 2>/dev/null || true
setfattr -n user.mime_type -v text/plain "$work/file.txt" 2>/dev/null || true
looks "$work/file.txt" >"$work/before"

"$ranvel" "$work/file.txt" >"$work/app.log" 2>&1 &
app=$!
win=$(window_named '^file.txt - カウンテラ$')
# The labels as a screen reader reads them: the file's count at once.
labels() { /usr/bin/python3 "$(dirname "$0")/atspi_labels.py" "$(basename "$ranvel")" | tr '\n' ' '; }
[ "$(labels)" = '半角= 8 全角= 4 ' ] || fail "labels at the start: $(labels)"
click_text "$win"
xdotool key ctrl+End
xdotool type --delay 150 'abcあ'
sleep 0.3
xdotool key ctrl+s
wait_for_bytes "$work/file.txt" 93fa967b8cea0d0a61626382a0
[ "$(labels)" = '半角= 13 全角= 6 ' ] || fail "labels after typing: $(labels)"
[ -n "${SMOKE_SHOTS:-}" ] && import -window root "$SMOKE_SHOTS/saved.png"
looks "$work/file.txt" | diff "$work/before" - >&2 || fail "the save changed what the file was"

# Another program appends; Ctrl+S asks before it replaces that, and No writes nothing.
printf 'theirs' >>"$work/file.txt"
xdotool type --delay 150 'x'
sleep 0.3
xdotool key ctrl+s
for _ in $(seq 100); do [ "$(windows_named 'カウンテラ')" -ge 2 ] && break; sleep 0.1; done
[ "$(windows_named 'カウンテラ')" -ge 2 ] || fail "no question before replacing the changed file"
[ -n "${SMOKE_SHOTS:-}" ] && import -window root "$SMOKE_SHOTS/changed.png"
xdotool key Escape
for _ in $(seq 100); do [ "$(windows_named 'カウンテラ')" -lt 2 ] && break; sleep 0.1; done
[ -n "${SMOKE_SHOTS:-}" ] && import -window root "$SMOKE_SHOTS/answered.png"
wait_for_bytes "$work/file.txt" 93fa967b8cea0d0a61626382a0746865697273
click_text "$win"
exit_from_menu n
grep -q 'File1' "$XDG_CONFIG_HOME/ranvel/user.hive" || fail "no recent file stored"

# 日本語 and a line break in UTF-8 with LF, as a Linux editor writes it. (No labels read here:
# AT-SPI still lists the editor that has just ended, and asking it takes seconds.)
printf '\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\n' >"$work/draft.txt"
"$ranvel" "$work/draft.txt" >"$work/app.log" 2>&1 &
app=$!
win=$(window_named '^draft.txt - カウンテラ$')
click_text "$win"
xdotool key ctrl+End
xdotool type --delay 150 'あ'
sleep 0.3
xdotool key Return ctrl+s
wait_for_bytes "$work/draft.txt" e697a5e69cace8aa9e0ae381820a
[ -n "${SMOKE_SHOTS:-}" ] && import -window root "$SMOKE_SHOTS/utf8.png"
exit_from_menu

# A file size limit of 1 KiB: saving 4 KiB fails with EFBIG instead of killing the editor.
head -c 4000 /dev/zero | tr '\0' 'z' >"$work/big.txt"
(ulimit -f 1 && exec "$ranvel" "$work/big.txt") >"$work/app.log" 2>&1 &
app=$!
win=$(window_named '^big.txt - カウンテラ$')
click_text "$win"
xdotool type --delay 150 'y'
sleep 0.3
xdotool key ctrl+s
for _ in $(seq 100); do [ "$(windows_named 'カウンテラ')" -ge 2 ] && break; sleep 0.1; done
[ "$(windows_named 'カウンテラ')" -ge 2 ] || fail "no message for the failed save"
kill -0 "$app" 2>/dev/null || fail "the editor ended during the save"
[ "$(stat -c %s "$work/big.txt")" -eq 4000 ] || fail "big.txt changed"
[ "$(ls "$work" | grep -c 'big.txt')" -eq 1 ] || fail "the failed save left a file behind: $(ls -a "$work")"
[ -n "${SMOKE_SHOTS:-}" ] && import -window root "$SMOKE_SHOTS/failed-save.png"
xdotool key Return
sleep 0.3
kill -TERM "$app" 2>/dev/null || true
wait "$app" 2>/dev/null || true
app=
echo "smoke files: ok"
