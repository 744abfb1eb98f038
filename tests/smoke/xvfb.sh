# Sourced by the smoke tests: a private X server on a display it picks itself, so that runs in
# parallel never meet, and a work folder; both go when the script ends.
work=$(mktemp -d)
app=
xvfb=
cleanup() {
    # The editor saves its settings as it ends: let it finish before its folder goes.
    if [ -n "$app" ] && kill "$app" 2>/dev/null; then wait "$app" 2>/dev/null || true; fi
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
# Nothing here may reach the user's own settings or state.
export XDG_CONFIG_HOME=$work/config
export XDG_STATE_HOME=$work/state
fail() {
    echo "smoke: $*" >&2
    [ -f "$work/app.log" ] && sed 's/^/smoke: app: /' "$work/app.log" >&2
    exit 1
}

# start_xvfb WIDTHxHEIGHT: DISPLAY is the new server's once it answers, and Qt programs use it.
# Servers started at the same moment can pick the same free display, and the one that loses
# ends: then another is started.
start_xvfb() {
    for attempt in 1 2 3; do
        : >"$work/display"
        Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
        xvfb=$!
        for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
        [ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
        export DISPLAY=:$(head -n 1 "$work/display")
        for _ in $(seq 100); do
            xdpyinfo >/dev/null 2>&1 && { export QT_QPA_PLATFORM=xcb; return; }
            kill -0 "$xvfb" 2>/dev/null || break
            sleep 0.1
        done
        kill "$xvfb" 2>/dev/null || true
        wait "$xvfb" 2>/dev/null || true
    done
    fail "Xvfb on $DISPLAY does not answer: $(cat "$work/xvfb.log")"
}

# window_named REGEX [SECONDS]: the id of a visible window whose name matches, within 10 s or
# the seconds given.
window_named() {
    for _ in $(seq $((${2:-10} * 10))); do
        local w
        w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) || true
        [ -n "$w" ] && { echo "$w"; return; }
        sleep 0.1
    done
    fail "no window '$1'"
}
# click_at X Y: one click there. The pointer goes elsewhere first: --sync waits for a motion,
# which a pointer already there never makes (a window opens where the last one was), and then
# waited some 16 s.
click_at() {
    xdotool mousemove $(($1 > 0 ? 0 : 1)) 0
    xdotool mousemove --sync "$1" "$2" click 1
}
# type_limit_and_text WINDOW LIMIT [TEXT]: LIMIT typed into the limit box of the editor's WINDOW
# (stored only as the window goes), then TEXT typed into the text.
type_limit_and_text() {
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$1")"
    click_at $((X + 75)) $((Y + HEIGHT - 35))
    sleep 0.3
    xdotool key End BackSpace BackSpace BackSpace
    xdotool type --delay 100 "$2"
    if [ -n "${3:-}" ]; then
        click_at $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
        sleep 0.3
        xdotool type --delay 150 "$3"
    fi
    sleep 0.5
}
# windows_named REGEX: how many visible windows have a matching name.
windows_named() { xdotool search --onlyvisible --name "$1" 2>/dev/null | wc -l; }
# exit_from_menu [KEY]: File, Exit; KEY answers the save prompt when one comes. The editor must
# end with status 0.
exit_from_menu() {
    xdotool key alt+f
    sleep 0.3
    xdotool key x
    if [ -n "${1:-}" ]; then
        for _ in $(seq 100); do [ "$(windows_named 'カウンテラ')" -ge 2 ] && break; sleep 0.1; done
        sleep 0.3
        xdotool key "$1"
    fi
    for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$app" 2>/dev/null && fail "the editor did not end"
    wait "$app" || fail "the editor exited with $?"
    app=
}

# start_accessibility: a private D-Bus session with the accessibility bus, its sockets in the
# work folder, and Qt told to speak AT-SPI; screen readers' view through atspi_*.py.
start_accessibility() {
    export XDG_RUNTIME_DIR=$work/runtime
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    eval "$(dbus-launch --sh-syntax)"
    bus=$DBUS_SESSION_BUS_PID
    trap 'kill "$bus" 2>/dev/null || true; cleanup' EXIT
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}
