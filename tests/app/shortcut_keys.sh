#!/usr/bin/env bash
# Under Xvfb: right after start-up, with no click anywhere, Ctrl+comma typed on the keyboard opens
# one "Preferences" window, and Escape closes it; Ctrl+comma then opens it again at once.
# usage: shortcut_keys.sh QUORVEL_BINARY X11_PROBE_BINARY
set -u
app=$1
probe=$2

. "$(dirname "$0")/xvfb.sh"
. "$(dirname "$0")/menu.sh"
under_xvfb "xdotool" "$0" "$@"

home=$(mktemp -d)
HOME="$home" "$app" &
pid=$!
trap 'kill "$pid" 2>/dev/null; rm -rf "$home"' EXIT

preferences() { "$probe" list "Preferences"; }

main=""
for _ in $(seq 1 600); do
    main=$("$probe" list "Quorvel 2" | awk '{ split($2, size, "x"); if (size[1] == 1280) { print $1; exit } }')
    [ -n "$main" ] && break
    sleep 0.1
done
[ -n "$main" ] || { echo "FAILED: the main window did not appear"; exit 1; }

# The screen takes the focus once its window shows; keep typing until the window has it.
open_by_keys() {
    for _ in $(seq 1 30); do
        xdotool key ctrl+comma
        for _ in $(seq 1 10); do
            [ -n "$(preferences)" ] && return 0
            sleep 0.1
        done
    done
    return 1
}

open_by_keys || { echo "FAILED: Ctrl+comma at start-up did not open Preferences"; exit 1; }
sleep 0.5
[ "$(preferences | wc -l)" -eq 1 ] || { echo "FAILED: more than one Preferences window"; exit 1; }

xdotool key Escape
wait_until_empty preferences || { echo "FAILED: Escape did not close Preferences"; exit 1; }

# The focus came back to the screen with the dialog's close: the shortcut acts again at once.
xdotool key ctrl+comma
for _ in $(seq 1 50); do
    [ -n "$(preferences)" ] && break
    sleep 0.1
done
[ -n "$(preferences)" ] || { echo "FAILED: Ctrl+comma right after the dialog closed did nothing"; exit 1; }

kill -0 "$pid" 2>/dev/null || { echo "FAILED: the application ended"; exit 1; }
echo "Ctrl+comma opens Preferences at start-up and again right after it closed"
