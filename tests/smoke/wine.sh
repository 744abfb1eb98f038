# Sourced by the smoke tests and benchmarks of the Windows programs, with xvfb.sh (its work
# folder, start_xvfb, fail, click_at): a private X server, and a Wine session on it with Wine's
# own X11 driver (not the null one of the tests without a display), in a prefix that the caller
# names, apart from the tests' (made once, then kept; never ~/.wine). The session holds the
# prefix alone while it runs (another waits for it) and ends with the script, whichever way it
# ends: the program, then the Wine server and everything of the session, then the X server.
#   . tests/smoke/wine.sh; start_xvfb 1024x768; start_wine PREFIX PROBE
. "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
wine_prefix=
probe_exe=
# No prompt to install Wine's .NET and HTML engines, which nothing here uses.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine_cleanup() {
    if [ -n "$app" ] && kill "$app" 2>/dev/null; then wait "$app" 2>/dev/null || true; fi
    app=
    if [ -n "$wine_prefix" ]; then
        WINEPREFIX=$wine_prefix wineserver -k 2>/dev/null || true
        WINEPREFIX=$wine_prefix wineserver -w 2>/dev/null || true
    fi
    cleanup
}
trap wine_cleanup EXIT
# A signal (a test's timeout, Ctrl+C) ends the script through its exit, and so through the above.
trap 'exit 143' TERM
trap 'exit 130' INT
trap 'exit 129' HUP

# skip_without_xvfb: ends the script as skipped (77) where there is no X server to start.
skip_without_xvfb() {
    command -v Xvfb >/dev/null && command -v xdpyinfo >/dev/null && return
    echo "smoke: skipped: no Xvfb here" >&2
    exit 77
}

# In a session of its own, holding none of our files: Wine's server and system processes keep
# the first program's output open for as long as they run, and a caller reading it would wait.
wine_detached() (
    for fd in $(ls /proc/self/fd); do
        [ "$fd" -le 2 ] || eval "exec $fd>&-"
    done
    exec setsid -w "$@" </dev/null >/dev/null 2>&1
)

# wine_cmd PROGRAM [ARG...]: a Windows program of the session, with code page 932 (the locale
# goes to Wine alone: in the shell it breaks xdotool); RANVEL_WINE_LOCALE names another.
wine_cmd() { LC_ALL=${RANVEL_WINE_LOCALE:-ja_JP.UTF-8} wine "$@"; }

# start_wine PREFIX PROBE: the session on DISPLAY, in PREFIX; PROBE is window_probe.exe.
start_wine() {
    wine_prefix=$(realpath -m "$1")
    probe_exe=$(realpath "$2")
    export WINEPREFIX=$wine_prefix
    mkdir -p "$(dirname "$wine_prefix")"
    exec 8>"$wine_prefix.lock"
    flock 8 || fail "cannot lock $wine_prefix"
    local fresh=
    if [ ! -f "$wine_prefix/.ranvel-ready" ]; then
        rm -rf "$wine_prefix"
        mkdir "$wine_prefix"
        fresh=yes
    fi
    # Status 1 from wineserver -p: a server of this prefix was left over (a killed run); it goes.
    if ! wine_detached wineserver -p; then
        wineserver -k 2>/dev/null || true
        wineserver -w
        wine_detached wineserver -p || fail "wineserver does not start"
    fi
    if [ -n "$fresh" ]; then
        LC_ALL=ja_JP.UTF-8 wine_detached wine wineboot -i || fail "wineboot -i failed"
        touch "$wine_prefix/.ranvel-ready"
    else
        LC_ALL=ja_JP.UTF-8 wine_detached wine wineboot || fail "wineboot failed"
    fi
    # The desktop's process is started by the first program that makes a window, and stays:
    # started here, it holds no caller's output.
    LC_ALL=ja_JP.UTF-8 wine_detached wine "$probe_exe" find "" "" 0 || true
}

# wine_start PROGRAM [ARG...]: a Windows program in the background ($app), its output in
# $work/app.log.
wine_start() {
    wine_cmd "$@" >"$work/app.log" 2>&1 &
    app=$!
}

# probe COMMAND CLASS TITLE [ID [TEXT]]: window_probe.exe (see window_probe.cpp).
probe() { wine_cmd "$probe_exe" "$@"; }

# wine_type_x11 CLASS TITLE ID TEXT: a click into the window's child ID, then TEXT typed as X
# key events (xdotool, as a person's keyboard).
wine_type_x11() {
    local rect
    rect=($(probe rect "$1" "$2" "$3")) || fail "no child $3 in '$2'"
    click_at $((rect[0] + rect[2] / 2)) $((rect[1] + rect[3] / 2))
    sleep 0.3
    # xdotool puts a character the keyboard lacks on a spare key for the moment; Wine takes the
    # first such change only after its key has gone by, and the character is lost. A key that
    # types nothing takes that loss.
    xdotool key F20
    sleep 0.2
    # On a loaded machine Wine can take a later change too late as well, and lose that
    # character: each is typed once the one before is seen in the control, and again if lost.
    local want got c try chars
    want=$(probe text "$1" "$2" "$3") || fail "no text of $3 in '$2'"
    mapfile -t chars < <(printf '%s' "$4" | LC_ALL=C.UTF-8 grep -o .)
    for c in "${chars[@]}"; do
        want+=$c
        for try in 1 2 3; do
            xdotool type --delay 50 "$c"
            for _ in $(seq 20); do
                got=$(probe text "$1" "$2" "$3") || true
                [ "$got" = "$want" ] && continue 3
                [ "${#got}" -ge "${#want}" ] && return # typed twice: the caller says so
                sleep 0.1
            done
        done
    done
}

# text_becomes CLASS TITLE ID TEXT [SECONDS]: waits until the child's text is TEXT; fails with
# what it was.
text_becomes() {
    local got=
    for _ in $(seq $((${5:-10} * 10))); do
        got=$(probe text "$1" "$2" "$3") || true
        [ "$got" = "$4" ] && return
        sleep 0.1
    done
    fail "the text of $3 is '$got', not '$4'"
}

# wine_reg_query KEY [VALUE]: reg query's lines for the key (or its one value), as UTF-8 with LF.
# Into a pipe reg writes the system's OEM code page: 932 on a Japanese Wine, 437 on a Western one.
wine_reg_query() {
    local oem=CP437
    case ${RANVEL_WINE_LOCALE:-ja_JP.UTF-8} in ja_JP*) oem=CP932 ;; esac
    wine_cmd reg query "$1" ${2:+/v "$2"} 2>/dev/null | iconv -f $oem -t UTF-8 | tr -d '\r'
}
