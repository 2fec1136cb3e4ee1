#!/usr/bin/env bash
# Under Xvfb on a 1920 x 1080 screen: the first window the application maps is its main window, at
# its working size from that moment on (the content's 1280 x 920 below the 24-px menu bar) and,
# without a window manager, at the place where it stays. A window mapped small and sized later
# flashes up on every start.
# usage: window_first_shown.sh QUORVEL_BINARY X11_PROBE_BINARY
set -u
. "$(dirname "$0")/menu.sh"
under_xvfb "xwininfo $(window_manager_tools)" "$0" "$@"
start_window_manager "$2"
app=$1
probe=$2

home=$(mktemp -d)
report="$home/first-map"
pid=""
trap 'stop_application "$pid"; kill "$watcher" 2>/dev/null; rm -rf "$home"' EXIT

# The probe watches the screen before it starts the application, and reports the first map of any
# window of that process with the size and place it had at that moment.
HOME="$home" "$probe" firstmap "$app" >"$report" 2>"$home/probe-errors" &
watcher=$!
reported() { grep -q '^map ' "$report"; }
# A watch that has ended (the application did, or the probe could not watch) has nothing more to say.
reported_or_ended() { reported || ! kill -0 "$watcher" 2>/dev/null; }
poll 600 reported_or_ended
pid=$(awk '$1 == "pid" { print $2 }' "$report")
if ! reported; then
    if kill -0 "$watcher" 2>/dev/null; then echo "FAILED: the application mapped no window within $(stretched 600)"
    else echo "FAILED: the watch ended before the application mapped a window"; fi
    cat "$home/probe-errors"
    report_application "$pid"
    exit 1
fi

read -r _ id geometry title <<<"$(grep '^map ' "$report")"
size=${geometry%%+*}
echo "first map: window $id \"$title\" at $geometry"
[ "$title" = "Quorvel 2" ] || { echo "FAILED: the first window shown was \"$title\", not the main window"; exit 1; }
[ "$size" = 1280x944 ] || { echo "FAILED: the main window was first shown at $size, not 1280x944"; exit 1; }

wait_settled "$id" 1280x944 || { echo "FAILED: the main window did not stay at 1280x944"; report_application "$pid"; exit 1; }

# A window manager puts the window into its frame and places the frame: only without one is the
# place the application's own.
if [ -z "${QUORVEL_WINDOW_MANAGER:-}" ]; then
    first_place=${geometry#*+}
    [ "$first_place" = "$settled_x+$settled_y" ] \
        || { echo "FAILED: the main window was first shown at +$first_place and then moved to +$settled_x+$settled_y"; exit 1; }
fi
echo "the main window was first shown at its working size${QUORVEL_WINDOW_MANAGER:+ under $QUORVEL_WINDOW_MANAGER}"
