#!/bin/bash
# The Windows editor's print switches under Wine, beside a private cupsd (run by
# tests/platform/print/with_cups_windows.sh, which names its spool in RANVEL_CUPS_SPOOL): -p prints
# a code page 932 file on the default queue, and -pt on the queue it names.
#   with_cups_windows.sh wine-print-switches.sh EMULATOR... RANVEL_EXE
set -euo pipefail
fail() {
    echo "smoke_wine_print: $*" >&2
    exit 1
}
spool=$(printf '%s' "$RANVEL_CUPS_SPOOL" | sed 's|^Z:||; s|\\|/|g')
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x88\xf3\x8d\xfc\r\nWine job\r\n' >"$work/memo.txt"
file="Z:${work//\//\\}\\memo.txt"

# Wine's spooler hands the job on after the program ends: wait for the spool's n-th job.
job_count() { find "$spool" -maxdepth 1 -name 'd*-001' | wc -l; }
wait_for_jobs() {
    for _ in $(seq 100); do
        [ "$(job_count)" -ge "$1" ] && [ -n "$(queue_of "$1")" ] && return 0
        sleep 0.1
    done
    return 1
}
# The queue a job went to, from its control file (IPP attributes, binary).
queue_of() {
    local queue
    for queue in Null Second Refusing; do
        if cat "$spool/c0000$1"* 2>/dev/null | grep -a -q "printers/$queue"; then
            echo "$queue"
            return
        fi
    done
}

"$@" -p "$file" || fail "-p ended with $?"
wait_for_jobs 1 || fail "-p printed nothing"
[ "$(queue_of 1)" = Null ] || fail "-p printed on $(queue_of 1), not the default queue"
[ "$(stat -c %s "$spool/d00001-001")" -gt 1000 ] || fail "-p handed over an empty job"

"$@" -pt "$file" Second "" "" || fail "-pt ended with $?"
wait_for_jobs 2 || fail "-pt printed nothing"
[ "$(queue_of 2)" = Second ] || fail "-pt printed on $(queue_of 2), not on Second"

echo "smoke_wine_print: ok"
