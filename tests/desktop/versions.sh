#!/usr/bin/env bash
# The installed programs answer --version with their version line and status 0, without a
# display, as on a machine reached over ssh.
#   versions.sh SOURCE_DIR BUILD_DIR EDITOR_VERSION COUNTER_VERSION
set -euo pipefail
source_dir=$1
build=$2
declare -A version=([ranvel]=$3 [ranvel-count]=$4)
. "$(dirname "$0")/common.sh"
prefix=$work/prefix
install_into "$source_dir" "$build" "$prefix"
for program in ranvel ranvel-count; do
    status=0
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_CONFIG_HOME="$work/config" \
        timeout 20 "$prefix/bin/$program" --version 2>"$work/err") || status=$?
    [ "$status" -eq 0 ] || fail "$program --version ended with status $status: $(cat "$work/err")"
    [ "$out" = "$program ${version[$program]}" ] ||
        fail "$program --version printed '$out', not '$program ${version[$program]}'"
done
echo "versions: ok"
