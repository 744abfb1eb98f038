# Sourced by the print smoke tests: a job long enough to be stopped in the middle.

# long_text FILE: nearly the longest text the editor opens, in code page 932.
long_text() {
    python3 - "$1" <<'PY'
import sys
line = "長い印刷の途中で止める" * 7 + "\r\n"
open(sys.argv[1], "wb").write((line * 7000).encode("cp932")[:1000000])
PY
}

# term_while_writing PID FOLDER: SIGTERM to PID as soon as it has a file open in FOLDER (where a
# job writes its unnamed PDF); PID's exit status, or 255 when it never wrote there.
term_while_writing() {
    local pid=$1 folder=$2 status=0
    for _ in $(seq 2000); do
        if ls -l "/proc/$pid/fd" 2>/dev/null | grep -q -- "-> $folder/"; then
            kill -TERM "$pid"
            wait "$pid" || status=$?
            return "$status"
        fi
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.005
    done
    wait "$pid" || true
    return 255
}
