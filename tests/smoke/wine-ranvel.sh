#!/bin/bash
# The Windows editor on Xvfb as a person uses it: Japanese typed on the X keyboard and counted on
# the toolbar's labels, stop mode at a limit of 10 refusing what follows, Save As through the
# system's dialog and the file's bytes on disk, the limit and the mode in the registry at the
# application's key once it has ended.
#   wine-ranvel.sh RANVEL_EXE WINDOW_PROBE_EXE PREFIX
set -euo pipefail
. "$(dirname "$0")/wine.sh"
skip_without_xvfb
start_xvfb 1024x768
start_wine "$3" "$2"
frame=ranvel.window
edit=59648
key='HKCU\Software\アプリケーション ウィザードで生成されたローカル アプリケーション\カウンテラ'
wine_cmd reg delete "$key" /f >/dev/null 2>&1 || true
out=$(mktemp -d)
trap 'rm -rf "$out"; wine_cleanup' EXIT

wine_start "$1"
probe find $frame "" 30 >/dev/null || fail "the window did not come"
[ "$(probe text $frame "" 59392/2049)" = "半角= 0" ] || fail "the half-width label: $(probe list $frame "")"
[ "$(probe text $frame "" 9/1002)" = "警告する" ] || fail "the mode box: $(probe list $frame "")"

# The limit 10 typed into its box (Ctrl+A is the frame's Copy All), stop mode picked from its list
# by the keyboard.
rect=($(probe rect $frame "" 9/1000))
click_at $((rect[0] + rect[2] / 2 - 8)) $((rect[1] + rect[3] / 2))
xdotool key End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace
xdotool type --delay 50 10
rect=($(probe rect $frame "" 9/1002))
click_at $((rect[0] + rect[2] / 2)) $((rect[1] + rect[3] / 2))
xdotool key Down Return
text_becomes $frame "" 9/1002 "停止する"

wine_type_x11 $frame "" $edit "日本語abc"
text_becomes $frame "" 59392/2049 "半角= 9"
[ "$(probe text $frame "" 59392/2050)" = "全角= 4" ] || fail "the full-width label"
wine_type_x11 $frame "" $edit "あ"
xdotool type --delay 50 "いうx" # refused: they never show
text_becomes $frame "" 59392/2049 "半角= 11"
[ "$(probe text $frame "" $edit)" = "日本語abcあ" ] || fail "stop mode let in: $(probe text $frame "" $edit)"
[ -z "${RANVEL_SHOT:-}" ] || import -window root "$RANVEL_SHOT"

# Save (Ctrl+S) of a text without a name asks for one.
xdotool key ctrl+s
probe find "#32770" "Save As" 20 >/dev/null || fail "no Save As dialog"
xdotool type --delay 30 "Z:${out//\//\\}\\out.txt"
xdotool key Return
for _ in $(seq 50); do [ -s "$out/out.txt" ] && break; sleep 0.1; done
bytes=$(od -An -tx1 "$out/out.txt" | tr -d ' \n')
[ "$bytes" = 93fa967b8cea61626382a0 ] || fail "the file's bytes are $bytes"

probe close $frame ""
for _ in $(seq 100); do probe find $frame "" 0 >/dev/null 2>&1 || break; sleep 0.1; done
wine_reg_query "$key\\Setting" LimitChar | grep -q "LimitChar *REG_DWORD *0xa" ||
    fail "the limit in the registry: $(wine_reg_query "$key\\Setting")"
wine_reg_query "$key\\Setting" LimitMode | grep -q "LimitMode *REG_SZ *停止する" ||
    fail "the mode in the registry: $(wine_reg_query "$key\\Setting")"
echo "smoke_wine_ranvel: ok"
