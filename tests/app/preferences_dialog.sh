#!/usr/bin/env bash
# Under Xvfb: opens Preferences from the main window's "Settings..." menu item and checks that one
# "Preferences" window of 420 x 270 shows, centred on the calculator screen; Escape closes it. Opened
# again, Change starts listening for a marker key: Escape is then refused and the window stays; a
# plain key is taken and saved at once, after which Escape closes the window.
# usage: preferences_dialog.sh QUORVEL_BINARY X11_PROBE_BINARY
set -u
. "$(dirname "$0")/menu.sh"
start_quorvel_under_xvfb "$0" "$@"
main_height=$(xwininfo -id "$main" | awk '/Height:/ { print $NF }')

preferences() { "$probe" list "Preferences"; }
preferences_first() { preferences | head -n 1; }

# "Settings..." is the menu's second item, under a separator.
open_preferences() {
    open_dialog_from_menu "Preferences" 69 preferences_first 420x270
}
wait_closed() { wait_until_empty preferences; }

open_preferences || { echo "FAILED: Preferences did not open"; exit 1; }
[ "$(preferences | wc -l)" -eq 1 ] || { echo "FAILED: more than one Preferences window"; exit 1; }

# The calculator screen is the window below its 24-px menu bar, wherever a window manager put it.
read -r wx wy _ <<<"$(window_geometry "$main")"
expect_centred_over Preferences "$dialog_id" $((wx + 640)) $((wy + 24 + (main_height - 24) / 2))

# Keys go through the keyboard, to the window with the focus: a key sent to the window alone loses
# its release with the window, and the application then ignores the next click on its menu bar.
wait_for_focus "$dialog_id" || { echo "FAILED: Preferences never had the keyboard focus"; exit 1; }
xdotool key Escape
wait_closed || { echo "FAILED: Escape did not close Preferences"; exit 1; }

open_preferences || { echo "FAILED: Preferences did not open a second time"; exit 1; }
# "Change" spans x 196 to 288 and y 202 to 232 of the content. The keys typed next reach the window
# with the focus in order behind the click.
wait_for_focus "$dialog_id" || { echo "FAILED: Preferences never had the keyboard focus"; exit 1; }
click_within_window "$dialog_id" 242 217 || { echo "FAILED: the pointer never reached Preferences"; exit 1; }
xdotool key Escape
xdotool key k

# The key saved proves the Escape before it was handled: it must have left the window open.
settings="$home/.config/Ostrell/Quorvel.settings"
for _ in $(seq 1 "$(scaled 300)"); do
    grep -q 'name="tapTempo.markerKeyCode" val="107"' "$settings" 2>/dev/null && break
    [ -n "$(preferences)" ] || break
    sleep 0.1
done
[ -n "$(preferences)" ] || { echo "FAILED: Escape closed Preferences while it listened for a key"; exit 1; }
grep -q 'name="tapTempo.markerKeyCode" val="107"' "$settings" 2>/dev/null \
    || { echo "FAILED: the marker key K was not saved"; exit 1; }

xdotool key Escape
wait_closed || { echo "FAILED: Escape did not close Preferences after the key was taken"; exit 1; }

kill -0 "$pid" 2>/dev/null || { echo "FAILED: the application ended with the dialog"; exit 1; }
echo "Preferences: $dialog_size, centred, closed by Escape but not while listening"
