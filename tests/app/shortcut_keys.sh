#!/usr/bin/env bash
# Under Xvfb: right after start-up, with no click anywhere, Ctrl+comma typed on the keyboard opens
# one "Preferences" window, and Escape closes it; Ctrl+comma then opens it again at once.
# usage: shortcut_keys.sh QUORVEL_BINARY X11_PROBE_BINARY
set -u
. "$(dirname "$0")/menu.sh"
start_quorvel_under_xvfb "$0" "$@"

preferences() { "$probe" list "Preferences"; }

# The screen takes the focus once its window shows; keep typing until the window has it.
open_by_keys() {
    for _ in $(seq 1 30); do
        xdotool key ctrl+comma
        wait_until_found preferences 10 && return 0
    done
    return 1
}

open_by_keys || { echo "FAILED: Ctrl+comma at start-up did not open Preferences"; exit 1; }
[ "$(preferences | wc -l)" -eq 1 ] || { echo "FAILED: more than one Preferences window"; exit 1; }

# Escape comes after every Ctrl+comma typed above, so a second window that one of them opened late
# is on the screen by the time Escape is handled, and stays after it.
wait_for_focus "${found%% *}" || { echo "FAILED: Preferences never had the keyboard focus"; exit 1; }
xdotool key Escape
wait_until_empty preferences || { echo "FAILED: Escape did not close Preferences, or a second one opened"; exit 1; }

# The focus came back to the screen with the dialog's close: once the window has the keyboard again,
# the shortcut acts at once.
wait_for_focus "$main" || { echo "FAILED: the main window never had the keyboard focus back"; exit 1; }
xdotool key ctrl+comma
wait_until_found preferences || { echo "FAILED: Ctrl+comma right after the dialog closed did nothing"; exit 1; }

kill -0 "$pid" 2>/dev/null || { echo "FAILED: the application ended"; exit 1; }
echo "Ctrl+comma opens Preferences at start-up and again right after it closed"
