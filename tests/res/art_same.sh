#!/bin/bash
# The encoded art of the Windows build (art2res.exe run under Wine) is byte for byte what an
# art2res built for this machine writes from the same art.
#   art_same.sh HOST_ART2RES BUILT_ART_CPP ART2RES_ARGUMENT...
set -euo pipefail
host=$1
built=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$host" "$work/Art.cpp" "$@"
cmp "$built" "$work/Art.cpp" || { echo "art_same: $built differs from this machine's" >&2; exit 1; }
echo "art_same: ok ($(wc -c <"$built") bytes)"
