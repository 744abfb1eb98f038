#!/usr/bin/env bash
# The print switches from a shell without a display (no DISPLAY, no WAYLAND_DISPLAY): the PDF is
# written; a failure is one line on stderr and status 1 at once, never a box nobody sees (also on
# Qt's offscreen platform); SIGTERM in the middle of a job leaves no PDF and ends by the signal.
set -euo pipefail
ranvel=$1
. "$(dirname "$0")/long-job.sh"
work=$(mktemp -d)
app=
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null && wait "$app" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "print-shell: $*" >&2
    [ -f "$work/err" ] && sed 's/^/print-shell: stderr: /' "$work/err" >&2
    exit 1
}
command -v pdftotext >/dev/null || fail "pdftotext (poppler-utils) is missing"
export XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state XDG_RUNTIME_DIR=$work/run
mkdir -m 0700 "$work/run"
export CUPS_SERVER=$work/no-cups.sock # no printer is reached
unset PRINTER LPDEST
no_display=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
printf '\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x88\xf3\x8d\xfc\r\nabc\r\n' >"$work/file.txt" # 日本語の印刷

status=0
timeout 30 "${no_display[@]}" "$ranvel" -pt "$work/file.txt" x x "$work/out.pdf" 2>"$work/err" ||
    status=$?
[ "$status" -eq 0 ] || fail "status $status for a PDF without a display"
[ "$(pdftotext -layout "$work/out.pdf" - | sed -n 1p)" = '日本語の印刷' ] || fail "the PDF says: $(pdftotext "$work/out.pdf" -)"

# Each failure: one line, status 1, without waiting on anyone; with no display and offscreen.
check_failure() { # EXPECTED-LINE COMMAND...
    local expected=$1 status=0
    shift
    timeout 30 "$@" 2>"$work/err" || status=$?
    [ "$status" -eq 1 ] || fail "status $status from $*"
    [ "$(grep -c '^ranvel: ' "$work/err")" -eq 1 ] || fail "not one line from $*"
    [ "$(grep '^ranvel: ' "$work/err")" = "$expected" ] || fail "$* said: $(cat "$work/err")"
}
for way in no_display offscreen; do
    if [ $way = no_display ]; then run=("${no_display[@]}"); else run=(env QT_QPA_PLATFORM=offscreen); fi
    check_failure "ranvel: Could not start print job." \
        "${run[@]}" "$ranvel" -pt "$work/file.txt" NoSuchPrinter x x
    check_failure "ranvel: Could not start print job." "${run[@]}" "$ranvel" -p "$work/file.txt"
    check_failure "ranvel: $work/missing.txt was not found." \
        "${run[@]}" "$ranvel" -pt "$work/missing.txt" x x "$work/missing.pdf"
done
# Qt's own options are Qt's: the command line is what it leaves.
check_failure "ranvel: $work/missing.txt was not found." \
    "${no_display[@]}" "$ranvel" -platform offscreen -pt "$work/missing.txt" x x "$work/missing.pdf"

# SIGTERM once the job writes its PDF (an unnamed new file in the PDF's folder): nothing stays.
mkdir "$work/pdf"
long_text "$work/long.txt"
"${no_display[@]}" "$ranvel" -pt "$work/long.txt" x x "$work/pdf/long.pdf" 2>"$work/err" &
app=$!
status=0
term_while_writing "$app" "$work/pdf" || status=$?
app=
[ "$status" -ne 255 ] || fail "the job never began writing its PDF"
[ "$status" -eq $((128 + 15)) ] || fail "status $status after SIGTERM"
[ -z "$(ls -A "$work/pdf")" ] || fail "SIGTERM left $(ls -A "$work/pdf")"
echo "print-shell: ok"
