#!/usr/bin/env bash
# Under Xvfb with a window manager: Preferences, opened by Ctrl+comma, then Alt+Tab, whose Alt release
# the window manager takes, and the focus back in the dialog; Escape then closes it. The pointer rests
# off the application's windows, as it does when the user's hand is on the keyboard: a crossing would
# tell the application the keys held.
# usage: alt_tab_keys.sh QUORVEL_BINARY X11_PROBE_BINARY
set -u
. "$(dirname "$0")/menu.sh"
start_quorvel_under_xvfb "$0" "$@"

# Under a window manager the dialog's window can stand at another size for a moment, before JUCE
# sizes it.
preferences() { "$probe" list "Preferences" | awk '$2 == "420x270" { print $1; exit }'; }

xdotool mousemove 1910 1070
wait_for_focus "$main" || fail "the main window never had the keyboard focus"
# The screen takes the focus once its window shows; type again until the window opens.
for _ in $(seq 1 30); do
    xdotool key ctrl+comma
    wait_until_found preferences 10 && break
done
dialog_id=$found
[ -n "$dialog_id" ] || fail "Ctrl+comma did not open Preferences"
wait_for_focus "$dialog_id" || fail "Preferences never had the keyboard focus"

xdotool key alt+Tab
# The window manager gives the focus on, and the application brings its modal dialog forward again;
# give it back as the user does when it does not come.
poll 30 has_focus "$dialog_id" || xdotool windowactivate --sync "$dialog_id"
wait_for_focus "$dialog_id" || fail "Preferences never had the keyboard focus back"
xdotool key Escape
wait_until_empty preferences || fail "Escape after Alt+Tab left Preferences open"

kill -0 "$pid" 2>/dev/null || fail "the application ended with the dialog"
echo "Preferences closed by Escape after Alt+Tab"
