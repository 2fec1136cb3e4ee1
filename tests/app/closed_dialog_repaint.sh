#!/usr/bin/env bash
# Under Xvfb: after Preferences (opened by Ctrl+comma) and Edit Cue (by its button) are closed by
# Escape, the screen shows, where each stood and without the pointer moving, what the main window
# paints there when that area is exposed again: a closed dialog leaves no picture behind.
# (Not the picture from before the dialog: the focus that comes back may rightly change a field.)
# usage: closed_dialog_repaint.sh QUORVEL_BINARY X11_PROBE_BINARY
set -u
. "$(dirname "$0")/menu.sh"
start_quorvel_under_xvfb "$0" "$@"

preferences() { "$probe" list "Preferences"; }
shots=$(mktemp -d)
trap 'stop_application "$pid"; rm -rf "$home" "$shots"' EXIT

# The pixels of the screen area $area (WIDTHxHEIGHT+X+Y) that differ from the picture in before.png.
differing() {
    import -window root "$shots/now.png" \
        && convert "$shots/before.png" -crop "$area" +repage "$shots/a.png" \
        && convert "$shots/now.png" -crop "$area" +repage "$shots/b.png" \
        && compare -metric AE "$shots/a.png" "$shots/b.png" null: 2>&1
}
settles_within() { [ "$(differing)" -le "$1" ] 2>/dev/null; }

# The screen has settled once two pictures a second apart agree.
area=$(window_geometry "$main" | awk '{ print $3 "+" $1 "+" $2 }')
import -window root "$shots/before.png"
for _ in $(seq 1 "$(scaled 10)"); do
    sleep 1
    settles_within 0 && break
    import -window root "$shots/before.png"
done

# close_and_compare NAME FIND: waits for the dialog FIND lists to have the keyboard, closes it by
# Escape and waits until the main window shows its old picture.
close_and_compare() {
    wait_until_found "$2" || { echo "FAILED: $1 did not open"; exit 1; }
    wait_for_focus "${found%% *}" || { echo "FAILED: $1 never had the keyboard focus"; exit 1; }
    # Only where the dialog stood: the click that opened it may have changed the screen elsewhere.
    area=$(window_geometry "${found%% *}" | awk '{ print $3 "+" $1 "+" $2 }')
    xdotool key Escape
    wait_until_empty "$2" || { echo "FAILED: Escape did not close $1"; exit 1; }
    # Once the screen is still, what it shows there is kept; then that area is blacked out for a
    # moment, and the main window must paint the same picture there.
    # A caret may blink in a field: a few pixels may differ, a dialog's picture is thousands.
    import -window root "$shots/before.png"
    for _ in $(seq 1 "$(scaled 10)"); do
        sleep 0.5
        settles_within 50 && break
        import -window root "$shots/before.png"
    done
    "$probe" expose "$area" || { echo "FAILED: could not ask the windows to paint"; exit 1; }
    # JUCE rounds fractional text and edges by the origin of the rectangle it repaints, so two
    # repaints of one area may differ in a few hundred pixels; a dialog's picture covers most of it.
    local size=${area%%+*}
    local allowed=$(( ${size%x*} * ${size#*x} / 100 ))
    poll 20 settles_within "$allowed" \
        || { echo "FAILED: $(differing) pixels (more than $allowed) differ from the repainted window after $1 closed"; exit 1; }
}

for _ in $(seq 1 30); do
    xdotool key ctrl+comma
    wait_until_found preferences 10 && break
done
close_and_compare Preferences preferences

# Edit Cue, from its button at the bottom of the segment list.
edit_cue() { "$probe" list "Edit Cue"; }
click_within_window "$main" 82 838 \
    || { echo "FAILED: the pointer never reached the main window"; exit 1; }
close_and_compare "Edit Cue" edit_cue
echo "where each dialog stood, the main window shows what it paints there"
