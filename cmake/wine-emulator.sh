#!/bin/bash
# Runs a Windows program of the cross build under Wine: wine-emulator.sh PREFIX PROGRAM [ARG...]
#
# The prefix is the build folder's own, made at the first run; the user's ~/.wine is never used.
# Wine's code page is that of the locale the program gets: ja_JP.UTF-8 (code page 932) unless
# RANVEL_WINE_LOCALE names another. Windows opened by the program go to Wine's null graphics
# driver, which needs no X server.
#
# Wine starts its server and system processes from the first program that needs them, and they
# keep that program's standard output and error open for as long as they run: a test would end
# only when they do, and ctest or the build waits on the pipe. So they are started here first,
# detached, and stay for a while after the last program (PERSIST seconds) to serve the next one.
set -eu
prefix=$1
shift
export WINEPREFIX="$prefix"
export WINEDEBUG=-all
# No prompt to install Wine's .NET and HTML engines, which nothing here uses, and no entries in
# this machine's desktop menus for the shortcuts that a program makes in the prefix.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
persist=120

# In a session of its own, holding none of our files: not the lock, not a pipe of the caller's.
detached() (
    for fd in $(ls /proc/self/fd); do
        [ "$fd" -le 2 ] || eval "exec $fd>&-"
    done
    exec setsid -w "$@" </dev/null >/dev/null 2>&1
)

mkdir -p "$(dirname "$prefix")"
(
    flock 9
    fresh=
    if [ ! -f "$prefix/.ranvel-ready" ]; then
        rm -rf "$prefix"
        mkdir "$prefix"
        fresh=yes
    fi
    # Status 0: there was no server, and this one has just started; the system processes (and
    # the first time the prefix itself) come after it.
    if detached wineserver -p$persist; then
        LC_ALL=ja_JP.UTF-8 detached wine wineboot ${fresh:+-i}
    fi
    if [ -n "$fresh" ]; then
        detached wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f
        # The desktop that wineboot started has no graphics driver (it looked for X11): the
        # session starts again, now with the null driver.
        wineserver -k >/dev/null 2>&1 || true
        wineserver -w >/dev/null 2>&1 || true
        detached wineserver -p$persist || true
        LC_ALL=ja_JP.UTF-8 detached wine wineboot
        touch "$prefix/.ranvel-ready"
    fi
) 9>"$prefix.lock"

LC_ALL=${RANVEL_WINE_LOCALE:-ja_JP.UTF-8} exec wine "$@"
