#!/bin/bash
# Runs Windows tests of a full disk under Wine: a 64 KiB tmpfs, mounted for the run (as root),
# given a free drive letter in the prefix and named to the tests by RANVEL_FULL_DRIVE. Without
# root the tests run without it, and skip.
#   full_disk_windows.sh PROGRAM FILTER EMULATOR PREFIX
set -euo pipefail
program=$1 filter=$2 emulator=$3 prefix=$4
run() { "$emulator" "$prefix" "$program" --gtest_filter="$filter"; }
# The prefix is made by its first program; the drive goes into it after that.
"$emulator" "$prefix" "$program" --gtest_list_tests >/dev/null
[ "$(id -u)" -eq 0 ] || { run; exit; }
mount=$(mktemp -d "${TMPDIR:-/tmp}/ranvel-drive-XXXXXX")
link=
cleanup() {
    [ -z "$link" ] || rm -f "$link"
    umount "$mount" 2>/dev/null || true
    rmdir "$mount"
}
trap cleanup EXIT
mount -t tmpfs -o size=64k,mode=0777 tmpfs "$mount" || { run; exit; }
exec 9>"$prefix.drive.lock"
flock 9
for letter in r s t u v w x y; do
    if [ ! -e "$prefix/dosdevices/$letter:" ] && [ ! -L "$prefix/dosdevices/$letter:" ]; then
        link=$prefix/dosdevices/$letter:
        ln -s "$mount" "$link"
        break
    fi
done
[ -n "$link" ] || { echo "full_disk_windows: no free drive letter" >&2; exit 1; }
RANVEL_FULL_DRIVE="${letter^^}:" run
