#!/bin/bash
# The system's names stay apart from the layer's (see ARCHITECTURE.md, Windows names): a source
# that includes <windows.h>, and every header it includes of our own, includes nothing of the
# layer or the application: only the standard library, the system's headers, headers of plain
# types (in platform/win32/, beside it, or the tests' helpers), the codec and its text units,
# the page layout (PrintLayout.h, which the Windows printing tests hold the pages against),
# and the interfaces of the layer that the Windows realisation implements beside the system: the
# file module's TextFile.h and the seam of native operations (platform/native/), which name
# nothing that <windows.h> defines (seam_beside_windows.sh holds them to that).
#   windows_headers.sh SOURCE_DIR
set -euo pipefail
cd "$1"
mapfile -t queue < <(grep -rl --include='*.cpp' --include='*.h' '^#include <windows.h>' \
    platform cli core res app editing mainwnd tools tests | sort)
[ ${#queue[@]} -gt 0 ] || { echo "windows_headers: no source includes <windows.h>" >&2; exit 1; }
declare -A seen
status=0
while [ ${#queue[@]} -gt 0 ]; do
    file=${queue[0]}
    queue=("${queue[@]:1}")
    [ -z "${seen[$file]:-}" ] || continue
    seen[$file]=1
    while read -r header; do
        case "$header" in
        platform/text/Cp932.h | platform/text/TextUnits.h | platform/PrintLayout.h) ;;
        platform/file/TextFile.h | platform/native/* | platform/win32/* | tests/*)
            queue+=("$header") # checked in turn
            ;;
        */*)
            echo "windows_headers: $file includes $header, of the layer or the application" >&2
            status=1
            ;;
        *) queue+=("$(dirname "$file")/$header") ;; # beside it
        esac
    done < <(sed -n 's/^#include "\(.*\)"/\1/p' "$file")
done
[ $status -eq 0 ] && echo "windows_headers: ok (${#seen[@]} files)"
exit $status
