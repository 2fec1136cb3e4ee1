#!/usr/bin/env bash
# Under Xvfb: a close request of the main window while New Shell Cue holds typed text leaves the
# application running and the dialog up with the text, its caret where the typing stopped (what is
# typed next is added to it); once the dialog is cancelled, the same request quits.
# usage: close_with_dialog.sh QUORVEL_BINARY X11_PROBE_BINARY
set -u
command -v xclip >/dev/null || { echo "xclip is not installed: skipped"; exit 77; }
. "$(dirname "$0")/menu.sh"
start_quorvel_under_xvfb "$0" "$@"

clipboard() { xclip -o -selection clipboard 2>/dev/null; }
copied() { [ "$(clipboard)" = "$1" ]; }

open_new_shell_cue
dialog=${found%% *}
wait_for_focus "$dialog" || fail "New Shell Cue never had the keyboard focus"

# The first field, the cue name, has its text selected: typing replaces it.
xdotool type --delay 40 "Love Theme"
"$probe" close "Quorvel 2" || fail "could not send the close request"

# Keys typed after the request are handled after it: they reach the dialog only when the
# application is still running and the dialog still has the keyboard.
xdotool type --delay 40 " Suite"
xdotool key --delay 40 ctrl+a ctrl+c
poll 100 copied "Love Theme Suite" || fail "the cue name field holds \"$(clipboard)\", expected \"Love Theme Suite\""
kill -0 "$pid" 2>/dev/null || fail "the application quit"
[ -n "$(new_shell_cue)" ] || fail "New Shell Cue is gone"

# Cancelled, nothing has changed: the close request now quits.
xdotool key Escape
wait_until_empty new_shell_cue || fail "Escape did not close New Shell Cue"
"$probe" close "Quorvel 2" || fail "could not send the second close request"
for i in $(seq 1 "$(scaled 300)"); do
    kill -0 "$pid" 2>/dev/null || break
    # Like a user, ask again every 5 s when a request went unanswered on a loaded machine.
    [ $((i % 50)) -eq 0 ] && "$probe" close "Quorvel 2" 2>/dev/null
    sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "the application did not quit on the close request after the dialog was cancelled"
wait "$pid"
code=$?
[ "$code" -eq 0 ] || fail "exit code $code after the close request"
echo "the close request left New Shell Cue up with its typing; after Cancel it quit"
