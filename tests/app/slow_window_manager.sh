#!/usr/bin/env bash
# Under Xvfb and openbox: openbox is held still for 3 s right after it has said it manages the screen,
# as a loaded machine can hold it while it loads its theme, and the application's main window must
# still appear once the window manager counts as started (see start_window_manager). A window mapped
# in that time is never answered by openbox and stays unmapped for good.
# usage: slow_window_manager.sh QUORVEL_BINARY X11_PROBE_BINARY
set -u
QUORVEL_WINDOW_MANAGER=openbox
type -P openbox >/dev/null || { echo "openbox is not installed: skipped"; exit 77; }

# Stands in for openbox within this script: starts it, and stops it for 3 s as soon as it claims the screen.
openbox() {
    command openbox "$@" &
    local manager=$! tries
    for tries in $(seq 3000); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
        kill -0 "$manager" 2>/dev/null || break
        sleep 0.01
    done
    kill -STOP "$manager"
    sleep 3
    kill -CONT "$manager"
    wait "$manager"
}

. "$(dirname "$0")/menu.sh"
start_quorvel_under_xvfb "$0" "$@"
echo "the main window appeared after openbox was held still as it started"
