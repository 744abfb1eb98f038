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
fail() {
    echo "smoke: $*" >&2
    [ -f "$work/app.log" ] && sed 's/^/smoke: app: /' "$work/app.log" >&2
    exit 1
}

# start_xvfb WIDTHxHEIGHT: DISPLAY is the new server's once it answers.
start_xvfb() {
    : >"$work/display"
    Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xvfb=$!
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    [ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    export DISPLAY=:$(head -n 1 "$work/display")
    for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
    xdpyinfo >/dev/null 2>&1 || fail "Xvfb on $DISPLAY does not answer"
}
