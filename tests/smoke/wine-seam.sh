#!/bin/bash
# The Win32 realisation of the seam on Xvfb, through the editor's main window made from the seam
# alone (seam_window.exe, stop mode at 10): Japanese typed on the X keyboard reaches the owner
# as code page 932 codes, enters, is counted on the toolbar's labels and refused at the limit;
# the panel's boxes show the template's lists.
#   wine-seam.sh SEAM_WINDOW_EXE WINDOW_PROBE_EXE PREFIX
set -euo pipefail
. "$(dirname "$0")/wine.sh"
skip_without_xvfb
start_xvfb 1024x768
start_wine "$3" "$2"
frame=ranvel.window
edit=59648

wine_start "$1" 10
probe find $frame "" 30 >/dev/null || fail "the window did not come"
[ "$(probe text $frame "" 59392/2049)" = "半角= 0" ] || fail "the half-width label: $(probe list $frame "")"
[ "$(probe text $frame "" 9/1002)" = "停止する" ] || fail "the mode box: $(probe list $frame "")"
[ "$(probe text $frame "" 9/1000)" = "10" ] || fail "the limit box: $(probe list $frame "")"

wine_type_x11 $frame "" $edit "日本語abc"
text_becomes $frame "" $edit "日本語abc"
text_becomes $frame "" 59392/2049 "半角= 9"
[ "$(probe text $frame "" 59392/2050)" = "全角= 4" ] || fail "the full-width label"

# At 9 of 10 one more character enters; from 11 on nothing does. (Wine sends no key release
# for a character xdotool puts on a spare key for the moment; the x's release recounts.)
wine_type_x11 $frame "" $edit "あ"
xdotool type --delay 50 "いうx" # refused: they never show
text_becomes $frame "" 59392/2049 "半角= 11"
sleep 0.5
[ "$(probe text $frame "" $edit)" = "日本語abcあ" ] || fail "stop mode let in: $(probe text $frame "" $edit)"

# The panel dragged by its background floats in a window of its own, its boxes with it.
panel=($(probe rect $frame "" 9))
x=$((panel[0] + panel[2] - 12))
y=$((panel[1] + panel[3] / 2))
xdotool mousemove --sync $x $y mousedown 1
for step in 1 2 3 4 5 6; do xdotool mousemove --sync $((x - step * 40)) $((y + step * 40)); done
xdotool mouseup 1
probe find ranvel.float "" 10 >/dev/null || fail "the panel did not float: $(probe list $frame "")"
[ "$(probe text ranvel.float "" 9/1002)" = "停止する" ] || fail "the floating panel: $(probe list ranvel.float "")"
[ -z "${RANVEL_SHOT:-}" ] || import -window root "$RANVEL_SHOT"
echo "smoke_wine_seam: ok"
