#!/usr/bin/env bash
# "ranvel -p FILE" on a real CUPS: a private cupsd (its own configuration, spool and socket, so
# it meets no other CUPS on the machine) with the CUPS-PDF printer as its default. The document
# the job handed to CUPS is read back with pdftotext; the printer's own PDF, which lands in the
# user's ~/PDF, is checked for its page and for ink on it (its round trip through PostScript
# leaves no text to read back). Skipped (status 77) where it cannot run: cupsd and its PDF
# backend run only as root.
set -euo pipefail
ranvel=$1
skip() {
    echo "cups: skipped: $*"
    exit 77
}
[ "$(id -u)" -eq 0 ] || skip "cupsd and its PDF printer need root"
for tool in cupsd lpadmin lpstat pdftotext; do
    command -v "$tool" >/dev/null || skip "$tool is not installed (cups, poppler-utils)"
done
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
[ -f "$ppd" ] || skip "no $ppd (printer-driver-cups-pdf)"
[ -x /usr/lib/cups/backend/cups-pdf ] || skip "no CUPS-PDF backend"

work=$(mktemp -d)
cupsd_pid=
cleanup() {
    if [ -n "$cupsd_pid" ]; then
        kill "$cupsd_pid" 2>/dev/null || true
        wait "$cupsd_pid" 2>/dev/null || true
    fi
    [ -n "${pdf:-}" ] && rm -f "$pdf"
    [ -n "${marker:-}" ] && rm -f "$marker"
    rm -rf "$work" || true
}
trap cleanup EXIT
fail() {
    echo "cups: $*" >&2
    for log in "$work"/log/*_log; do [ -f "$log" ] && sed "s|^|cups: $(basename "$log"): |" "$log" >&2; done
    exit 1
}

# The filters run as the user lp: they must reach the spool.
chmod 0755 "$work"
mkdir -p "$work"/{etc/ppd,spool/tmp,cache,state,log}
chgrp lp "$work/spool" "$work/spool/tmp" 2>/dev/null || true
chmod 0710 "$work/spool"
chmod 1770 "$work/spool/tmp"
export CUPS_SERVER=$work/cups.sock
cat >"$work/etc/cupsd.conf" <<CONF
Listen $CUPS_SERVER
LogLevel warn
PreserveJobFiles Yes
WebInterface No
Browsing No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
cat >"$work/etc/cups-files.conf" <<CONF
ServerRoot $work/etc
RequestRoot $work/spool
TempDir $work/spool/tmp
CacheDir $work/cache
StateDir $work/state
AccessLog $work/log/access_log
ErrorLog $work/log/error_log
PageLog $work/log/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
SystemGroup root
CONF
cupsd -f -c "$work/etc/cupsd.conf" -s "$work/etc/cups-files.conf" &
cupsd_pid=$!
running() { [ -S "$CUPS_SERVER" ] && lpstat -r 2>/dev/null | grep -qv 'not running'; }
for _ in $(seq 100); do running && break; sleep 0.1; done
running || fail "cupsd did not start"
lpadmin -p PDF -E -v cups-pdf:/ -P "$ppd" || fail "lpadmin could not add the PDF printer"
lpadmin -d PDF || fail "lpadmin could not make it the default"

home=$(getent passwd "$(id -un)" | cut -d: -f6)
mkdir -p "$home/PDF"
marker=$(mktemp "$home/PDF/.ranvel-test-XXXXXX")
name="ranvel-cups-$$"
printf '\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x88\xf3\x8d\xfc\r\nCUPS job %s\r\n' "$$" >"$work/$name.txt"
unset PRINTER LPDEST
export XDG_CONFIG_HOME=$work/config QT_QPA_PLATFORM=offscreen
status=0
timeout 60 "$ranvel" -p "$work/$name.txt" >"$work/app.log" 2>&1 || status=$?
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
echo "cups: ok: $(basename "$pdf"), $pages page, handed over: $(printf '%s' "$handed" | tr '\n' '|')"
