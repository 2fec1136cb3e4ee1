#!/usr/bin/env bash
# Under Xvfb: Ctrl+Q quits at once while the project has no unsaved changes. On a changed project it
# asks first, as the window's close button does, and Cancel keeps the application; the Quit item of
# the "Quorvel 2" menu asks the same. Each Cancel gives the keyboard back to the main window, where
# Ctrl+S is heard at once; Don't Save then quits.
# usage: quit_key.sh QUORVEL_BINARY X11_PROBE_BINARY
set -u
. "$(dirname "$0")/menu.sh"
start_quorvel_under_xvfb "$0" "$@"

unsaved_changes() { "$probe" list "Unsaved Changes"; }
save_chooser() { "$probe" list "Save Quorvel Project"; }
running() { kill -0 "$pid" 2>/dev/null; }
quit_seen() { ! running; }

# wait_for_exit: waits up to 30 s until the application has quit, with exit code 0.
wait_for_exit() {
    poll 300 quit_seen || fail "$1"
    wait "$pid"
    local code=$?
    [ "$code" -eq 0 ] || fail "exit code $code"
}

# The keyboard is on the screen from the start: the key needs no click first.
wait_for_focus "$main" || fail "the main window never had the keyboard focus"
xdotool key ctrl+q
wait_for_exit "Ctrl+Q did not quit a project without changes"

start_quorvel
# A change: a new shell cue.
open_new_shell_cue
wait_for_focus "${found%% *}" || fail "New Shell Cue never had the keyboard focus"
xdotool key Return
wait_until_empty new_shell_cue || fail "Return did not create the cue"

wait_for_focus "$main" || fail "the main window did not get the keyboard back"
xdotool key ctrl+q
wait_until_found unsaved_changes || fail "Ctrl+Q on a changed project did not ask about the changes"
wait_for_focus "${found%% *}" || fail "the question never had the keyboard focus"
xdotool key Escape
wait_until_empty unsaved_changes || fail "Escape did not cancel the question"
sleep 0.5
running || fail "the application quit although the question was cancelled"

# expect_ctrl_s_heard HOW: the main window has the keyboard back, with no click: Ctrl+S on the
# project without a file asks where to save it, and Escape closes that chooser again.
expect_ctrl_s_heard() {
    wait_for_focus "$main" || fail "the main window did not get the keyboard back after $1"
    xdotool key ctrl+s
    wait_until_found save_chooser 100 || fail "Ctrl+S was not heard after $1"
    wait_for_focus "${found%% *}" || fail "the save chooser never had the keyboard focus"
    xdotool key Escape
    wait_until_empty save_chooser || fail "Escape did not close the save chooser"
}
expect_ctrl_s_heard "Ctrl+Q and Cancel"

choose_menu_item 100 unsaved_changes || fail "the menu's Quit did not ask about the changes"
wait_for_focus "${found%% *}" || fail "the question never had the keyboard focus"
xdotool key Escape
wait_until_empty unsaved_changes || fail "Escape did not cancel the question the menu's Quit asked"
expect_ctrl_s_heard "the menu's Quit and Cancel"

choose_menu_item 100 unsaved_changes || fail "the menu's Quit did not ask about the changes"
wait_for_focus "${found%% *}" || fail "the question never had the keyboard focus"
xdotool key ctrl+d
wait_for_exit "Don't Save did not quit"
echo "Ctrl+Q quit at once without changes; with changes it asked, as the menu's Quit did, and each Cancel gave the keyboard back"
