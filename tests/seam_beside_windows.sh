#!/bin/bash
# The headers that stand beside <windows.h> (see ARCHITECTURE.md, Windows names: the seam of
# platform/native/, the file module's TextFile.h, the codec's Cp932.h, the page layout's
# PrintLayout.h) compile with it in either
# order, and none of their names is a macro of the system's, which would rename it in a Windows
# source and not in the portable ones.
#   seam_beside_windows.sh SOURCE_DIR COMPILER
set -euo pipefail
source_dir=$1
compiler=$2
cd "$source_dir"
headers=(platform/native/*.h platform/file/TextFile.h platform/text/Cp932.h platform/PrintLayout.h)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '#include "%s"\n' "${headers[@]}" >"$work/before.cpp"
echo '#include <windows.h>' >>"$work/before.cpp"
{
    echo '#include <windows.h>'
    printf '#include "%s"\n' "${headers[@]}"
} >"$work/after.cpp"
for unit in after before; do
    "$compiler" -std=c++20 -fsyntax-only -Wall -Wextra -Werror -I "$source_dir" "$work/$unit.cpp"
done
# The macros that <windows.h> adds to what the headers' own includes define.
macros() { "$compiler" -std=c++20 -dM -E -I "$source_dir" "$1" | awk '{sub(/\(.*/, "", $2); print $2}' | sort -u; }
printf '#include "%s"\n' "${headers[@]}" >"$work/plain.cpp"
comm -23 <(macros "$work/after.cpp") <(macros "$work/plain.cpp") >"$work/system"
# Every name the headers spell, comments aside.
sed 's://.*$::' "${headers[@]}" | grep -oE '\b[A-Za-z_][A-Za-z0-9_]*\b' | sort -u >"$work/names"
clashes=$(comm -12 "$work/names" "$work/system")
if [ -n "$clashes" ]; then
    echo "seam_beside_windows: macros of <windows.h> among the names of the headers:" $clashes >&2
    exit 1
fi
echo "seam_beside_windows: ok (${#headers[@]} headers)"
