#!/usr/bin/env bash
# A private cupsd for tests: its own configuration, spool, socket and logs in a folder, so that
# it meets no other CUPS on the machine. Jobs stay in its spool as they were handed over
# (PreserveJobFiles), and queues may write to file:///dev/null. cupsd and its PDF backend run
# only as root.
#   cupsd.sh start DIR   start it (CUPS_SERVER=DIR/cups.sock reaches it); status 77 where it
#                        cannot run here
#   cupsd.sh stop DIR    end it
# Sourced, it defines start_cupsd DIR and stop_cupsd DIR; start_cupsd exports CUPS_SERVER.
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd

# Why a private cupsd cannot run here, or nothing.
cupsd_missing() {
    [ "$(id -u)" -eq 0 ] || { echo "cupsd and its PDF printer need root"; return; }
    for tool in cupsd lpadmin lpstat cupsreject; do
        command -v "$tool" >/dev/null || { echo "$tool is not installed (cups)"; return; }
    done
    [ -f "$ppd" ] || { echo "no $ppd (printer-driver-cups-pdf)"; return; }
}

start_cupsd() {
    local dir=$1
    # The filters run as the user lp: they must reach the spool.
    mkdir -p "$dir"
    chmod 0755 "$dir"
    mkdir -p "$dir"/{etc/ppd,spool/tmp,cache,state,log}
    chgrp lp "$dir/spool" "$dir/spool/tmp" 2>/dev/null || true
    chmod 0710 "$dir/spool"
    chmod 1770 "$dir/spool/tmp"
    export CUPS_SERVER=$dir/cups.sock
    cat >"$dir/etc/cupsd.conf" <<CONF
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
    cat >"$dir/etc/cups-files.conf" <<CONF
ServerRoot $dir/etc
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
SystemGroup root
FileDevice Yes
CONF
    setsid cupsd -f -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf" \
        </dev/null >"$dir/log/cupsd.out" 2>&1 &
    echo $! >"$dir/cupsd.pid"
    disown $! 2>/dev/null || true
    for _ in $(seq 100); do
        [ -S "$CUPS_SERVER" ] && lpstat -r 2>/dev/null | grep -qv 'not running' && return 0
        sleep 0.05
    done
    echo "cupsd did not start: $(cat "$dir/log/cupsd.out" "$dir/log/error_log" 2>/dev/null)" >&2
    return 1
}

# The server and its filters (a process group of their own) end at once, writing nothing more:
# nothing of a test's server is worth keeping or waiting for.
stop_cupsd() {
    local pid
    pid=$(cat "$1/cupsd.pid" 2>/dev/null) || return 0
    kill -KILL -- "-$pid" 2>/dev/null || true
    rm -f "$1/cupsd.pid"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    set -euo pipefail
    case ${1:-} in
    start)
        why=$(cupsd_missing)
        [ -z "$why" ] || { echo "cupsd: $why" >&2; exit 77; }
        start_cupsd "$2"
        ;;
    stop) stop_cupsd "$2" ;;
    *)
        echo "usage: $0 start|stop DIR" >&2
        exit 2
        ;;
    esac
fi
