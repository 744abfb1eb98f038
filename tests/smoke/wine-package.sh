#!/bin/bash
# The Windows packages as a user meets them, under Wine without a display, in a prefix made
# afresh: the zip's files; the installer run silently (/S): the programs under
# %LOCALAPPDATA%\Programs\ranvel, the Start-menu entry, "Open with" for .txt and the entry of the
# installed programs, the installed ranvel-count counting a file; the silent uninstall, after
# which the user's files and registry are as before but for the settings the program wrote, and
# an uninstall told /REMOVESETTINGS, after which the settings are gone too and another program's
# "Open with" entry stays. And no packages without both programs.
#   wine-package.sh SOURCE_DIR BUILD_DIR PREFIX      (RANVEL_WINE_LOCALE: as wine-emulator.sh)
set -euo pipefail
source_dir=$(realpath "$1")
build=$(realpath "$2")
prefix=$(realpath -m "$3")
work=$(mktemp -d)
cleanup() {
    WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "smoke_wine_package: $*" >&2
    exit 1
}
win() { "$source_dir/cmake/wine-emulator.sh" "$prefix" "$@"; }
win_path() { printf 'Z:%s' "${1//\//\\}"; }
# A Windows value of the session (cmd's echo), CR gone.
win_echo() { win cmd /c echo "$1" | tr -d '\r'; }
# reg query's lines, as UTF-8 with LF. Into a pipe reg writes the system's OEM code page: 932 on
# a Japanese Wine (RANVEL_WINE_LOCALE, as wine-emulator.sh takes it), 437 on a Western one.
oem=CP437
case ${RANVEL_WINE_LOCALE:-ja_JP.UTF-8} in ja_JP*) oem=CP932 ;; esac
query() { win reg query "$@" 2>/dev/null | iconv -f $oem -t UTF-8 | tr -d '\r'; }

mkdir "$work/empty"
if message=$("$source_dir/desktop/windows/package.sh" "$work/empty" "$work/none" 2>&1); then
    fail "packaged a build without programs"
fi
grep -q "ranvel.exe is missing" <<<"$message" || fail "no word of the missing program: $message"

mapfile -t packages < <("$source_dir/desktop/windows/package.sh" "$build" "$work/package")
zip=${packages[0]}
setup=${packages[1]}
[[ $zip == */ranvel-*-windows-x64.zip && $setup == */ranvel-*-windows-x64-setup.exe ]] ||
    fail "the packages are ${packages[*]}"
listed=$(cmake -E tar tf "$zip" | LC_ALL=C sort | tr '\n' ' ')
[ "$listed" = "ranvel/LICENSE.txt ranvel/README.txt ranvel/ranvel-count.exe ranvel/ranvel.exe " ] ||
    fail "the zip holds $listed"
mkdir "$work/zip"
(cd "$work/zip" && cmake -E tar xf "$zip")
tail -c +4 "$work/zip/ranvel/README.txt" | tr -d '\r' | cmp -s - "$source_dir/README.md" ||
    fail "README.txt is not the README"

# A fresh prefix each run: nothing of an earlier run's install can stand in for this one's.
WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
rm -rf "$prefix"
profile=$(win winepath -u "$(win_echo %USERPROFILE%)" | tr -d '\r')
instdir_win="$(win_echo %LOCALAPPDATA%)\\Programs\\ranvel"
instdir=$(win winepath -u "$instdir_win" | tr -d '\r')
shortcut="$(win winepath -u "$(win_echo %APPDATA%)" | tr -d '\r')/Microsoft/Windows/Start Menu/Programs/カウンテラ.lnk"
[ -d "$profile" ] || fail "no profile folder: $profile"
# Keys that every Windows user has, which a new prefix lacks: they are not the installer's.
for key in 'HKCU\Software\Classes\Applications' \
    'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall'; do
    win reg add "$key" /f >/dev/null
done

# The user's registry and files, one line each. Left out: Wine's own keys, which it writes as
# programs start, and the uninstaller's copy of itself in %TEMP%, which Windows deletes at its
# next start.
snapshot() {
    win reg export HKCU "$(win_path "$work/hkcu.reg")" /y >/dev/null
    iconv -f UTF-16 -t UTF-8 "$work/hkcu.reg" | tr -d '\r' | grep -v '^$' |
        awk '/^\[/ { wine = index($0, "[HKEY_CURRENT_USER\\Software\\Wine") == 1 } !wine' >"$work/$1.reg"
    (cd "$profile" && find . | grep -v '^\./Temp/~nsu' | sort) >"$work/$1.files"
}
install() {
    win "$setup" /S || fail "the installer ended with status $?"
}
uninstall() {
    win "$instdir_win\\uninstall.exe" /S "$@" || fail "the uninstaller ended with status $?"
    # It goes on as a copy of itself in %TEMP%; the entry of the installed programs goes last.
    for _ in $(seq 100); do
        query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\ranvel' >/dev/null || return 0
        sleep 0.2
    done
    fail "the uninstaller did not finish"
}
# changes BEFORE AFTER: the registry lines that came (+) and went (-), and any file that did.
changes() {
    diff "$work/$1.reg" "$work/$2.reg" | sed -n 's/^> /+/p; s/^< /-/p' || true
    diff "$work/$1.files" "$work/$2.files" | sed -n 's/^[<>] /file /p' || true
}
app_key='HKCU\Software\アプリケーション ウィザードで生成されたローカル アプリケーション\カウンテラ'
wizard='[HKEY_CURRENT_USER\Software\アプリケーション ウィザードで生成されたローカル アプリケーション'
settings=("$wizard]" "$wizard\カウンテラ]" "$wizard\カウンテラ\Setting]" '"LimitChar"=dword:0000000a')

snapshot fresh
install
installed=$(find "$instdir" -mindepth 1 -printf '%f\n' | LC_ALL=C sort | tr '\n' ' ')
[ "$installed" = "LICENSE.txt README.txt ranvel-count.exe ranvel.exe uninstall.exe " ] ||
    fail "installed: $installed"
for file in LICENSE.txt README.txt ranvel-count.exe ranvel.exe; do
    cmp -s "$instdir/$file" "$work/zip/ranvel/$file" || fail "the installed $file is not the zip's"
done
[ -f "$shortcut" ] || fail "no Start-menu entry: $(ls "$(dirname "$shortcut")")"
strings -el "$shortcut" | grep -qF "$instdir_win\\ranvel.exe" ||
    fail "the Start-menu entry leads elsewhere: $(strings -el "$shortcut")"
command="\"$instdir_win\\ranvel.exe\" \"%1\""
for key in 'HKCU\Software\Classes\ranvel.txt\shell\open\command' \
    'HKCU\Software\Classes\Applications\ranvel.exe\shell\open\command'; do
    query "$key" /ve | grep -qF "REG_SZ    $command" || fail "$key: $(query "$key" /ve)"
done
query 'HKCU\Software\Classes\.txt\OpenWithProgids' | grep -q '^ *ranvel\.txt ' ||
    fail ".txt does not list ranvel.txt: $(query 'HKCU\Software\Classes\.txt' /s)"
entry='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\ranvel'
query "$entry" /v UninstallString | grep -qF "REG_SZ    \"$instdir_win\\uninstall.exe\"" ||
    fail "the uninstall entry: $(query "$entry")"

printf '\x93\xfa\x96\x7b\x8c\xeaabc' >"$work/text.txt"
counted=$(win "$instdir_win\\ranvel-count.exe" "$(win_path "$work/text.txt")")
[ "$counted" = "半角= 9  全角= 4" ] || fail "the installed ranvel-count says '$counted'"

# The user has used the program: its settings are theirs, and a silent uninstall keeps them.
win reg add "$app_key\\Setting" /v LimitChar /t REG_DWORD /d 10 /f >/dev/null
uninstall
snapshot kept
[ "$(changes fresh kept)" = "$(printf '+%s\n' "${settings[@]}")" ] ||
    fail "a silent uninstall left, besides the settings: $(changes fresh kept)"
grep -q 'Un\.exe' <<<"$(query 'HKLM\System\CurrentControlSet\Control\Session Manager' \
    /v PendingFileRenameOperations)" || fail "the uninstaller's copy of itself stays in %TEMP%"

# Another program's "Open with" entry for .txt is not the installer's to take away.
win reg add 'HKCU\Software\Classes\.txt\OpenWithProgids' /v other.txt /t REG_NONE /f >/dev/null
snapshot other
install
uninstall /REMOVESETTINGS
snapshot removed
[ "$(changes other removed)" = "$(printf -- '-%s\n' "${settings[@]}")" ] ||
    fail "an uninstall with the settings changed: $(changes other removed)"
echo "smoke_wine_package: ok"
