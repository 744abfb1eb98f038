#!/usr/bin/env bash
# "ranvel -p FILE" from a shell without a display, on a real CUPS: a private cupsd
# (tests/support/cupsd.sh) with the CUPS-PDF printer as its default. The document the job handed
# to CUPS is read back with pdftotext; the printer's own PDF, which lands in the user's ~/PDF, is
# checked for its page and for ink on it (its round trip through PostScript leaves no text to
# read back). SIGTERM in the middle of a job hands nothing to CUPS. Skipped (status 77) where it
# cannot run: cupsd and its PDF backend run only as root.
set -euo pipefail
ranvel=$1
. "$(dirname "$0")/../support/cupsd.sh"
. "$(dirname "$0")/long-job.sh"
skip() {
    echo "cups: skipped: $*"
    exit 77
}
why=$(cupsd_missing)
[ -z "$why" ] || skip "$why"
command -v pdftotext >/dev/null || skip "pdftotext is not installed (poppler-utils)"
[ -x /usr/lib/cups/backend/cups-pdf ] || skip "no CUPS-PDF backend"

work=$(mktemp -d)
app=
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null && wait "$app" 2>/dev/null
    stop_cupsd "$work"
    [ -n "${pdf:-}" ] && rm -f "$pdf"
    # Every PDF the printer made of this run's jobs, found or not.
    [ -n "${name:-}" ] && rm -f "$home/PDF/$name"*.pdf
    [ -n "${marker:-}" ] && rm -f "$marker"
    rm -rf "$work" || true
}
trap cleanup EXIT
fail() {
    echo "cups: $*" >&2
    for log in "$work"/log/*_log; do [ -f "$log" ] && sed "s|^|cups: $(basename "$log"): |" "$log" >&2; done
    exit 1
}

start_cupsd "$work" || fail "cupsd did not start"
lpadmin -p PDF -E -v cups-pdf:/ -P "$ppd" 2>/dev/null || fail "lpadmin could not add the PDF printer"
lpadmin -d PDF || fail "lpadmin could not make it the default"

home=$(getent passwd "$(id -un)" | cut -d: -f6)
mkdir -p "$home/PDF"
marker=$(mktemp "$home/PDF/.ranvel-test-XXXXXX")
name="ranvel-cups-$$"
printf '\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x88\xf3\x8d\xfc\r\nCUPS job %s\r\n' "$$" >"$work/$name.txt"
unset PRINTER LPDEST
export XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state
no_display=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
status=0
timeout 60 "${no_display[@]}" "$ranvel" -p "$work/$name.txt" >"$work/app.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "ranvel -p exited with $status: $(cat "$work/app.log")"

# The document the job handed over.
job=$(ls "$work"/spool/d*-001 2>/dev/null | head -n 1)
[ -n "$job" ] || fail "no job reached CUPS"
handed=$(pdftotext -layout "$job" -)
[ "$(printf '%s' "$handed" | sed -n 1p)" = '日本語の印刷' ] || fail "the job holds: $handed"
[ "$(printf '%s' "$handed" | sed -n 2p)" = "CUPS job $$" ] || fail "the job holds: $handed"

# The printer's PDF, once the queue is empty.
pdf=
for _ in $(seq 300); do
    if ! lpstat -o 2>/dev/null | grep -q .; then
        pdf=$(find "$home/PDF" -maxdepth 1 -name '*.pdf' -newer "$marker" | head -n 1)
        [ -n "$pdf" ] && break
    fi
    sleep 0.1
done
[ -n "$pdf" ] || fail "no PDF from the printer in $home/PDF"
pages=$(pdfinfo "$pdf" | sed -n 's/^Pages: *//p')
[ "$pages" = 1 ] || fail "the printer's PDF has $pages pages"
pdftoppm -r 30 -gray "$pdf" "$work/printed" 2>/dev/null
python3 - "$work"/printed*.pgm <<'PY' || fail "the printed page is blank"
import sys
data = open(sys.argv[1], "rb").read()
sys.exit(0 if min(data[-200000:]) < 100 else 1)
PY

# SIGTERM once the job is being drawn (into an unnamed scratch file in TMPDIR): no job at all.
mkdir "$work/tmp"
long_text "$work/long.txt"
jobs=$(lpstat -W all -o | wc -l)
TMPDIR=$work/tmp "${no_display[@]}" "$ranvel" -p "$work/long.txt" >"$work/app.log" 2>&1 &
app=$!
status=0
term_while_writing "$app" "$work/tmp" || status=$?
app=
[ "$status" -ne 255 ] || fail "the job was never drawn: $(cat "$work/app.log")"
[ "$status" -eq $((128 + 15)) ] || fail "status $status after SIGTERM"
[ "$(lpstat -W all -o | wc -l)" -eq "$jobs" ] || fail "a job reached CUPS after SIGTERM: $(lpstat -W all -o)"
echo "cups: ok: $(basename "$pdf"), $pages page, handed over: $(printf '%s' "$handed" | tr '\n' '|')"
