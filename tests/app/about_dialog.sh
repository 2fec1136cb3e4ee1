#!/usr/bin/env bash
# Under Xvfb: opens the About dialog from the main window's "Quorvel 2" menu, checks that it shows at
# its fixed 500 x 680 pixels, closes it with Escape, opens it again and closes it with its Close
# button; the main window stays open throughout.
# usage: about_dialog.sh QUORVEL_BINARY X11_PROBE_BINARY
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

windows() { "$probe" list "Quorvel 2"; }

main=""
for _ in $(seq 1 600); do
    main=$(windows | awk '$2 == "1280x944" { print $1; exit }')
    [ -n "$main" ] && break
    sleep 0.1
done
[ -n "$main" ] || { echo "FAILED: the main window did not appear"; exit 1; }
read -r wx wy < <(window_origin "$main")

dialogs() { windows | awk -v main="$main" '$1 != main { print $1, $2; exit }'; }
# The menu's first item is "About Quorvel 2...".
open_about() { choose_menu_item "$wx" "$wy" 38 dialogs && about=$found; }
wait_closed() { wait_until_empty dialogs; }

open_about || { echo "FAILED: the About dialog did not open"; exit 1; }
read -r about_id about_size <<<"$about"
# JUCE maps a new window before it applies the window's size: let it settle.
for _ in $(seq 1 50); do
    [ "$about_size" = "500x680" ] && break
    sleep 0.1
    about_size=$(windows | awk -v id="$about_id" '$1 == id { print $2 }')
done
[ "$about_size" = "500x680" ] || { echo "FAILED: the About dialog is $about_size, expected 500x680"; exit 1; }

xdotool key --window "$about_id" Escape 2>/dev/null || xdotool key Escape
wait_closed || { echo "FAILED: Escape did not close the About dialog"; exit 1; }

open_about || { echo "FAILED: the About dialog did not open a second time"; exit 1; }
read -r about_id about_size <<<"$about"
read -r ax ay < <(window_origin "$about_id")
# "Close" spans x 85 to 181 and y 637 to 667 of the dialog.
xdotool mousemove $((ax + 133)) $((ay + 652)) click 1
wait_closed || { echo "FAILED: Close did not close the About dialog"; exit 1; }

kill -0 "$pid" 2>/dev/null || { echo "FAILED: the application ended with the dialog"; exit 1; }
echo "About dialog: $about_size, closed by Escape and by Close"
