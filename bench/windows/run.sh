#!/bin/bash
# The floors of the Windows program, under Wine on a private Xvfb with Wine's X11 driver (the
# figures of a window that is really drawn), in the build folder's prefix wine-x11:
#   bench/windows/run.sh [BUILD_DIR [RUNS [KEYSTROKES]]]     (build-windows, 10, 50)
# - start to window: from the start of the process to its main window shown and answering, as
#   window_probe.exe sees it from outside, the median of RUNS starts; for the bare program with
#   the editor's main window (floor_window.exe, which also times itself to its first idle), and
#   beside it for ranvel.exe where the build has one (RANVEL_TITLE names its window's title,
#   window_probe's way; any that holds カウンテラ unless it does),
#   with the ratio;
# - a keystroke into a 1 MB Japanese text in a bare EDIT (edit_keys.exe), and through the Win32
#   realisation's edit window (seam_keys.exe): medians of KEYSTROKES.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$source_dir/build-windows}" && pwd)
runs=${2:-10}
keystrokes=${3:-50}
. "$source_dir/tests/smoke/wine.sh"
skip_without_xvfb
start_xvfb 1024x768
start_wine "$build/wine-x11" "$build/tests/window_probe.exe"

median() { sort -n | awk '{v[NR] = $1} END {print NR ? v[int((NR + 1) / 2)] : "none"}'; }

# started EXE CLASS TITLE: one start of EXE, timed by the probe, which waits for it already.
started() {
    probe started "$2" "$3" 60 >"$work/started" 2>"$work/probe.log" &
    local waiting=$!
    for _ in $(seq 100); do grep -q waiting "$work/probe.log" && break; sleep 0.1; done
    sleep 0.5
    wine_start "$1"
    wait "$waiting" || fail "$1 showed no window"
    # Closed and ended before the next start, so that no end overlaps a start.
    probe close "$2" "$3" || fail "$1 did not end"
    wait "$app" || true
    app=
    cat "$work/started"
}

# start_to_window NAME EXE CLASS TITLE: the median of RUNS starts, and the floor's own figures.
start_to_window() {
    : >"$work/self"
    for _ in $(seq "$runs"); do
        started "$2" "$3" "$4" >>"$work/times"
        sed -n 's/^start_to_window_ms //p' "$work/app.log" >>"$work/self"
    done
    local m
    m=$(median <"$work/times")
    echo "$1: $(tr '\n' ' ' <"$work/times")" >&2
    rm "$work/times"
    echo "$m"
}

floor=$(start_to_window floor "$build/bench/floor_window.exe" ranvel_floor "")
echo "floor_window start_to_window_ms $floor (median of $runs; self-timed to its first idle:" \
    "$(median <"$work/self"))"
if [ -f "$build/ranvel.exe" ]; then
    editor=$(start_to_window ranvel "$build/ranvel.exe" "" "${RANVEL_TITLE:-*カウンテラ}")
    echo "ranvel start_to_window_ms $editor (median of $runs)"
    echo "ranvel start_to_window_ratio $(awk -v a="$editor" -v b="$floor" 'BEGIN {printf "%.2f", a / b}')"
fi

wine_cmd "$build/bench/edit_keys.exe" "$keystrokes" | tr -d '\r' | sed 's/^/edit_keys /'
wine_cmd "$build/bench/seam_keys.exe" "$keystrokes" | tr -d '\r' | sed 's/^/seam_keys /'
