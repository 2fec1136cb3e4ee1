#!/usr/bin/env bash
# Under Xvfb: opens Preferences from the main window's "Settings..." menu item and checks that one
# "Preferences" window of 420 x 270 shows, centred on the calculator screen; Escape closes it. Opened
# again, Change starts listening for a marker key: Escape is then refused and the window stays; a
# plain key is taken and saved at once, after which Escape closes the window.
# usage: preferences_dialog.sh QUORVEL_BINARY X11_PROBE_BINARY
set -u
app=$1
probe=$2

. "$(dirname "$0")/xvfb.sh"
. "$(dirname "$0")/menu.sh"
under_xvfb "xdotool xwininfo" "$0" "$@"

home=$(mktemp -d)
HOME="$home" "$app" &
pid=$!
trap 'kill "$pid" 2>/dev/null; rm -rf "$home"' EXIT

preferences() { "$probe" list "Preferences"; }
preferences_first() { preferences | head -n 1; }

main=""
for _ in $(seq 1 600); do
    main=$("$probe" list "Quorvel 2" | awk '{ split($2, size, "x"); if (size[1] == 1280) { print $1; exit } }')
    [ -n "$main" ] && break
    sleep 0.1
done
[ -n "$main" ] || { echo "FAILED: the main window did not appear"; exit 1; }
sleep 0.5
read -r wx wy < <(window_origin "$main")
main_height=$(xwininfo -id "$main" | awk '/Height:/ { print $NF }')

# "Settings..." is the menu's second item, under a separator.
open_preferences() { choose_menu_item "$wx" "$wy" 69 "preferences_first" && dialog=$found; }
wait_closed() { wait_until_empty preferences; }

open_preferences || { echo "FAILED: Preferences did not open"; exit 1; }
read -r dialog_id dialog_size <<<"$dialog"
for _ in $(seq 1 50); do
    [ "$dialog_size" = "420x270" ] && break
    sleep 0.1
    dialog_size=$(preferences | awk -v id="$dialog_id" '$1 == id { print $2 }')
done
[ "$dialog_size" = "420x270" ] || { echo "FAILED: Preferences is $dialog_size, expected 420x270"; exit 1; }
[ "$(preferences | wc -l)" -eq 1 ] || { echo "FAILED: more than one Preferences window"; exit 1; }

# The calculator screen is the window below its 24-px menu bar.
read -r dx dy < <(window_origin "$dialog_id")
screen_centre_x=$((wx + 640))
screen_centre_y=$((wy + 24 + (main_height - 24) / 2))
off_x=$((dx + 210 - screen_centre_x))
off_y=$((dy + 135 - screen_centre_y))
if [ "${off_x#-}" -gt 1 ] || [ "${off_y#-}" -gt 1 ]; then
    echo "FAILED: Preferences centred at ($((dx + 210)), $((dy + 135))), the screen at ($screen_centre_x, $screen_centre_y)"
    exit 1
fi

xdotool key --window "$dialog_id" Escape 2>/dev/null || xdotool key Escape
wait_closed || { echo "FAILED: Escape did not close Preferences"; exit 1; }

open_preferences || { echo "FAILED: Preferences did not open a second time"; exit 1; }
read -r dialog_id dialog_size <<<"$dialog"
sleep 0.5
read -r dx dy < <(window_origin "$dialog_id")
# "Change" spans x 196 to 288 and y 202 to 232 of the content.
xdotool mousemove $((dx + 242)) $((dy + 217)) click 1
sleep 0.5
xdotool key Escape
sleep 1
[ -n "$(preferences)" ] || { echo "FAILED: Escape closed Preferences while it listened for a key"; exit 1; }

xdotool key k
settings="$home/.config/Ostrell/Quorvel.settings"
for _ in $(seq 1 50); do
    grep -q 'name="tapTempo.markerKeyCode" val="107"' "$settings" 2>/dev/null && break
    sleep 0.1
done
grep -q 'name="tapTempo.markerKeyCode" val="107"' "$settings" 2>/dev/null \
    || { echo "FAILED: the marker key K was not saved"; exit 1; }

xdotool key Escape
wait_closed || { echo "FAILED: Escape did not close Preferences after the key was taken"; exit 1; }

kill -0 "$pid" 2>/dev/null || { echo "FAILED: the application ended with the dialog"; exit 1; }
echo "Preferences: $dialog_size, centred, closed by Escape but not while listening"
