#!/bin/bash
# The kit of the Windows programs' smoke tests (wine.sh, window_probe.exe), proved on the bare
# program with the editor's main window: its labels read back, Japanese typed into its EDIT on
# the X keyboard and posted as characters, the bytes read back, a registry value read back.
#   wine-kit.sh FLOOR_WINDOW_EXE WINDOW_PROBE_EXE PREFIX
set -euo pipefail
. "$(dirname "$0")/wine.sh"
skip_without_xvfb
start_xvfb 1024x768
start_wine "$3" "$2"
floor=ranvel_floor
edit=59648

wine_start "$1"
probe find $floor "" 30 >/dev/null || fail "the window did not come"
[ "$(probe text $floor "" 59392/2049)" = "半角= 0" ] || fail "the half-width label: $(probe list $floor "")"
[ "$(probe text $floor "" 1002)" = "警告する" ] || fail "the mode box: $(probe list $floor "")"

wine_type_x11 $floor "" $edit "日本語abc"
text_becomes $floor "" $edit "日本語abc"
bytes=$(probe text $floor "" $edit | od -An -tx1 | tr -d ' \n')
[ "$bytes" = e697a5e69cace8aa9e616263 ] || fail "the text's bytes are $bytes"

probe type $floor "" $edit "漢字"
probe ime $floor "" $edit "かな"
text_becomes $floor "" $edit "日本語abc漢字かな"

key='HKCU\Software\ranvel-smoke\カウンテラ'
wine_cmd reg add "$key" /v LimitChar /t REG_DWORD /d 100 /f >/dev/null
wine_reg_query "$key" LimitChar | grep -q "LimitChar *REG_DWORD *0x64" ||
    fail "reg query gave: $(wine_reg_query "$key")"
wine_reg_query 'HKCU\Software\ranvel-smoke' | grep -qx 'HKEY_CURRENT_USER\\Software\\ranvel-smoke\\カウンテラ' ||
    fail "reg query gave: $(wine_reg_query 'HKCU\Software\ranvel-smoke')"
wine_cmd reg delete 'HKCU\Software\ranvel-smoke' /f >/dev/null
echo "smoke_wine_kit: ok"
