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
wine_type_x11 $frame "" $edit "あいうx"
text_becomes $frame "" 59392/2049 "半角= 11"
sleep 0.5
[ "$(probe text $frame "" $edit)" = "日本語abcあ" ] || fail "stop mode let in: $(probe text $frame "" $edit)"
[ -z "${RANVEL_SHOT:-}" ] || import -window root "$RANVEL_SHOT"
echo "smoke_wine_seam: ok"
