# Sourced by the desktop tests: a work folder that goes when the script ends, failing with a
# message, and an install into a prefix as a user's scripts/install makes it.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "${0##*/}: $*" >&2
    exit 1
}

# install_into SOURCE_DIR BUILD_DIR PREFIX
install_into() {
    BUILD_DIR=$2 "$1/scripts/install" --no-build --prefix "$3" >"$work/install.log" 2>&1 ||
        fail "scripts/install failed: $(cat "$work/install.log")"
}

# The value of KEY in the [Desktop Entry] group of a desktop file.
desktop_key() {
    sed -n '/^\[Desktop Entry\]/,/^\[/{s/^'"$2"'=//p}' "$1"
}
