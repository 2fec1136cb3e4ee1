#!/usr/bin/env bash
# Under Xvfb: opens the About dialog from the main window's "Quorvel 2" menu, checks that it shows at
# its fixed 500 x 680 pixels, centred over the main window, closes it with Escape, opens it again and
# closes it with its Close button; the main window stays open throughout.
# usage: about_dialog.sh QUORVEL_BINARY X11_PROBE_BINARY
set -u
. "$(dirname "$0")/menu.sh"
start_quorvel_under_xvfb "$0" "$@"

dialogs() { "$probe" list "Quorvel 2" | awk -v main="$main" '$1 != main { print $1, $2; exit }'; }
# The menu's first item is "About Quorvel 2...".
open_about() { open_dialog_from_menu "the About dialog" 38 dialogs 500x680; }
wait_closed() { wait_until_empty dialogs; }

open_about || { echo "FAILED: the About dialog did not open"; exit 1; }
read -r wx wy main_size _ <<<"$(window_geometry "$main")"
expect_centred_over "the About dialog" "$dialog_id" $((wx + ${main_size%x*} / 2)) $((wy + ${main_size#*x} / 2))

# Keys go through the keyboard, to the window with the focus: a key sent to the window alone loses
# its release with the window, and the application then ignores the next click on its menu bar.
wait_for_focus "$dialog_id" || { echo "FAILED: the About dialog never had the keyboard focus"; exit 1; }
xdotool key Escape
wait_closed || { echo "FAILED: Escape did not close the About dialog"; exit 1; }

open_about || { echo "FAILED: the About dialog did not open a second time"; exit 1; }
# "Close" spans x 85 to 181 and y 637 to 667 of the dialog.
# Like a click on the menu bar, the first click on a freshly shown dialog is now and then ignored
# under Xvfb with no window manager, and a slow build can also take seconds to close the dialog.
# So a dialog still open 10 s after the click is clicked again, which is said; one that goes while
# the pointer moves counts as closed.
closed=""
for attempt in 1 2 3; do
    if ! click_within_window "$dialog_id" 133 652; then
        prints_nothing dialogs && { closed=yes; break; }
        echo "FAILED: the pointer never reached the About dialog"; exit 1
    fi
    if poll 100 prints_nothing dialogs; then closed=yes; break; fi
    echo "attempt $attempt: Close did not close the About dialog; again"
done
[ -n "$closed" ] || wait_closed || { echo "FAILED: Close did not close the About dialog"; exit 1; }

kill -0 "$pid" 2>/dev/null || { echo "FAILED: the application ended with the dialog"; exit 1; }
echo "About dialog: $dialog_size, closed by Escape and by Close"
