#!/usr/bin/env bash
# Runs a Windows test program under Wine beside a private cupsd (tests/support/cupsd.sh) with three
# PostScript queues that print to /dev/null: "Null", the default, "Second", and "Refusing", which
# takes no jobs. Wine's spooler hands its jobs to CUPS, whose spool keeps each job as it was
# handed over; the program finds that spool in RANVEL_CUPS_SPOOL, as Wine names it. Status 77
# (skipped) where cupsd cannot run.
#   with_cups_windows.sh EMULATOR... PROGRAM [ARG...]
set -euo pipefail
. "$(dirname "$0")/../../support/cupsd.sh"
why=$(cupsd_missing)
[ -z "$why" ] || { echo "with_cups_windows: skipped: $why"; exit 77; }
work=$(mktemp -d)
trap 'stop_cupsd "$work"; rm -rf "$work"' EXIT
start_cupsd "$work"
# The PDF printer's PPD, a PostScript level 3 printer's: Wine's driver then sends a Japanese
# font as TrueType glyphs by index, which the tests read back.
for queue in Null Second Refusing; do
    lpadmin -p "$queue" -E -v file:///dev/null -P "$ppd" 2>/dev/null
done
lpadmin -d Null
cupsreject Refusing
export RANVEL_CUPS_SPOOL="Z:${work//\//\\}\\spool"
"$@"
