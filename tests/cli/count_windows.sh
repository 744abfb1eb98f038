#!/bin/bash
# ranvel-count.exe under Wine as a user runs it: the bytes of files and of standard input as they
# stand (CR LF is two bytes and Ctrl+Z a byte like any other, not the text mode's line break and
# end of file), the output byte for byte as on Linux, and file names whatever the system's code
# page lacks (the test runs with code page 932 and with a Western one).
#   count_windows.sh RANVEL_COUNT_EXE EMULATOR...
set -euo pipefail
exe=$1
shift
emulator=("$@")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

fail() {
    echo "count_windows: $*" >&2
    exit 1
}

# check WHAT STATUS OUT ERR STDIN ARG...: runs the program and compares its status and the exact
# bytes it wrote (OUT and ERR are printf formats).
check() {
    local what=$1 status=$2 out=$3 err=$4 stdin=$5
    shift 5
    local got=0
    "${emulator[@]}" "$exe" "$@" <"$stdin" >out 2>err || got=$?
    printf "$out" >want-out
    printf "$err" >want-err
    [ "$got" -eq "$status" ] || fail "$what: status $got, not $status ($(cat err))"
    cmp -s out want-out || fail "$what: printed '$(cat out)', not '$(cat want-out)'"
    cmp -s err want-err || fail "$what: said '$(cat err)', not '$(cat want-err)'"
}

printf 'ab\r\ncd\r\n\x1aef' >text.txt
check "a file" 0 '半角= 11  全角= 5\n' '' /dev/null text.txt
check "standard input" 0 '半角= 11  全角= 5\n' '' text.txt
check "--utf8" 0 '半角= 11  全角= 5\n' '' /dev/null --utf8 text.txt

# あいう in code page 932, under names in and beyond the code page.
printf '\x82\xa0\x82\xa2\x82\xa4' >ファイル.txt
printf 'abc' >한글😀.txt
check "names beyond the code page" 0 \
    'ファイル.txt:\n半角= 6  全角= 3\n\n한글😀.txt:\n半角= 3  全角= 1\n' '' /dev/null \
    ファイル.txt 한글😀.txt

mkdir 日本
check "a folder" 2 '' 'ranvel-count: 日本: Is a directory\n' /dev/null 日本
check "a missing file" 2 '' 'ranvel-count: 無い.txt: No such file or directory\n' /dev/null 無い.txt
check "--version" 0 'ranvel-count 1.0.0.0\n' '' /dev/null --version

# On a console (Wine makes one of a terminal) the labels show as the characters they are, not as
# their UTF-8 bytes read in the console's code page.
shown=$(script -qec "$(printf '%q ' "${emulator[@]}" "$exe" text.txt)" /dev/null | tr -d '\r')
[[ "$shown" == *"半角= 11  全角= 5"* ]] || fail "a console shows '$shown'"
echo "count_windows: ok"
