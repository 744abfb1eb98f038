#!/usr/bin/env bash
# Ends the editor with the signals a desktop, a service manager or a terminal sends: the settings
# are saved as the window goes, and a modified text is first kept whole in a recovery file that
# only the user can read; the program then ends by the signal.
set -euo pipefail
ranvel=$1
. "$(dirname "$0")/xvfb.sh"
start_xvfb 1280x800

# end_by SIGNAL modified|unmodified
end_by() {
    local signal=$1 text=$2 case=$work/$1-$2
    export XDG_CONFIG_HOME=$case/config XDG_STATE_HOME=$case/state
    # A shell's background job ignores SIGINT; a terminal's foreground program does not.
    env --default-signal=INT "$ranvel" >"$work/app.log" 2>&1 &
    app=$!
    local win typed=
    win=$(window_named 'カウンテラ')
    [ "$text" = modified ] && typed='abcあい'
    type_limit_and_text "$win" 77 "$typed"
    kill "-$signal" "$app"
    local status=0
    wait "$app" || status=$?
    app=
    [ "$status" -eq $((128 + $(kill -l "$signal"))) ] || fail "$signal: exit status $status"

    local hive=$XDG_CONFIG_HOME/ranvel/user.hive
    grep -q 'LimitChar' "$hive" 2>/dev/null || fail "$signal: no settings in the hive"
    grep -q '"LimitChar" = dword:0000004d' "$hive" || fail "$signal: limit not stored: $(cat "$hive")"

    local files=()
    [ -d "$XDG_STATE_HOME/ranvel" ] && mapfile -t files < <(find "$XDG_STATE_HOME/ranvel" -type f)
    if [ "$text" = unmodified ]; then
        [ ${#files[@]} -eq 0 ] || fail "$signal: a recovery file for an unmodified text: ${files[*]}"
        return
    fi
    [ ${#files[@]} -eq 1 ] || fail "$signal: ${#files[@]} recovery files"
    local file=${files[0]}
    [[ "$(basename "$file")" =~ ^Untitled\.[0-9]{8}-[0-9]{6}\.recovered$ ]] ||
        fail "$signal: recovery file named $(basename "$file")"
    [ "$(stat -c %a "$file")" = 600 ] || fail "$signal: mode $(stat -c %a "$file")"
    cmp -s "$file" <(printf 'abc\x82\xa0\x82\xa2') || fail "$signal: holds $(xxd "$file")"
    grep -qF "$file" "$work/app.log" || fail "$signal: stderr does not name $file"
}

for signal in TERM HUP INT; do
    end_by "$signal" unmodified
    end_by "$signal" modified
done
echo "signals: ok"
