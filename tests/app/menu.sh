# Sourced by the window tests that start the application and open its dialogs from the main window's
# "Quorvel 2" menu or by its keys. On a busy machine every step can take seconds: each helper waits
# for the state it needs, never for a fixed time. The limits below are an idle machine's; poll (see
# xvfb.sh) stretches each by the time scale.
. "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"

# start_quorvel_under_xvfb SCRIPT QUORVEL_BINARY X11_PROBE_BINARY: re-runs the calling script inside
# a private Xvfb server (see under_xvfb), then starts the application with a HOME of its own ($home),
# stopped and removed when the script ends, and waits up to 60 s for its main window to settle at
# 1280 x 944. Leaves the binaries in $app and $probe, the process in $pid, the window's id in $main
# and its origin in $wx $wy; fails the test when the window never settles.
start_quorvel_under_xvfb() {
    under_xvfb "xdotool xwininfo $(window_manager_tools)" "$@"
    # Without them, a close request sent with no window manager would not reach the application.
    create_window_manager_atoms "$3"
    start_window_manager "$3"
    app=$2
    probe=$3
    home=$(mktemp -d)
    trap 'stop_application "$pid"; rm -rf "$home"' EXIT
    start_quorvel
}

# start_quorvel: starts the application again in the same server and HOME, once the last one has
# quit, and waits for its main window as start_quorvel_under_xvfb does.
start_quorvel() {
    # What it prints still reaches the test's output, and is kept for report_application.
    HOME="$home" "$app" > >(tee "$home/stdout") 2> >(tee "$home/stderr" >&2) &
    pid=$!

    main=""
    poll 600 main_window_shown
    if [ -z "$main" ]; then
        echo "FAILED: the main window did not appear; windows titled \"Quorvel 2\":"
        "$probe" list "Quorvel 2"
        report_application "$pid" "$home"
        exit 1
    fi
    wait_settled "$main" 1280x944 || { echo "FAILED: the main window did not settle"; report_application "$pid" "$home"; exit 1; }
    wx=$settled_x
    wy=$settled_y
}

# main_window_shown: true once the main window shows at its size, left in $main, or once the
# application has ended (which the caller tells by an empty $main).
main_window_shown() {
    main=$("$probe" list "Quorvel 2" | awk '$2 == "1280x944" { print $1; exit }')
    [ -n "$main" ] || ! kill -0 "$pid" 2>/dev/null
}

# fail MESSAGE: ends the test, saying whether the application is still running.
fail() {
    echo "FAILED: $1"
    kill -0 "$pid" 2>/dev/null || echo "(the application has quit)"
    exit 1
}

new_shell_cue() { "$probe" list "New Shell Cue"; }

# open_new_shell_cue: the Project view's button in the header, then "+ New Shell Cue" in that view
# (window coordinates: the content starts below the 24-px menu bar), until the dialog shows; its
# window is left in $found. A click now and then goes unseen on a busy machine.
open_new_shell_cue() {
    local attempt
    for attempt in 1 2 3 4 5; do
        click_within_window "$main" 210 82 || fail "the pointer never reached the main window"
        click_within_window "$main" 344 171 || fail "the pointer never reached the main window"
        wait_until_found new_shell_cue 50 && return 0
        echo "attempt $attempt: New Shell Cue did not open; again"
    done
    fail "New Shell Cue did not open"
}

# window_geometry ID: prints the window's absolute x and y, its size as WIDTHxHEIGHT and its map state.
window_geometry() {
    xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
        /Width:/ { w = $NF } /Height:/ { h = $NF } /Map State:/ { m = $NF } END { print x, y, w "x" h, m }'
}

# window_origin ID: prints the window's absolute x and y.
window_origin() {
    window_geometry "$1" | awk '{ print $1, $2 }'
}

# wait_settled ID SIZE: waits up to 30 s until the window ID shows at SIZE (WIDTHxHEIGHT) and has kept
# its place for three reads in a row, and leaves its origin in $settled_x $settled_y. JUCE maps a new
# window before it has applied its size, and a click aimed while it still moves lands beside it.
wait_settled() {
    settle_last=""
    settle_same=0
    poll 300 has_settled "$1" "$2"
}

# has_settled ID SIZE: one read of wait_settled's.
has_settled() {
    local geometry
    geometry=$(window_geometry "$1")
    if [ "$geometry" = "$settle_last" ] && [ "${geometry#* * }" = "$2 IsViewable" ]; then
        settle_same=$((settle_same + 1))
        [ "$settle_same" -ge 2 ] && { read -r settled_x settled_y _ <<<"$geometry"; return 0; }
    else
        settle_same=0
    fi
    settle_last=$geometry
    return 1
}

pointer_is_over() { [ "$(xdotool getmouselocation --shell | awk -F= '$1 == "WINDOW" { print $2 }')" = "$(($1))" ]; }
move_pointer_over() { xdotool mousemove --window "$1" "$2" "$3" && pointer_is_over "$1"; }
has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$(($1))" ]; }
prints_something() { found=$($1) && [ -n "$found" ]; }
prints_nothing() { [ -z "$($1)" ]; }

# click_in_window ID X Y: clicks at (X, Y) of the window ID once the pointer is seen over that window;
# returns 1 when it never is within 10 s.
click_in_window() {
    poll 100 move_pointer_over "$@" && xdotool click 1
}

# A window manager puts the window in a frame of its own, which is the window the pointer is reported
# over: pointer_within checks the pointer's place against the window's area instead.
pointer_within() {
    local x y size w h
    eval "$(xdotool getmouselocation --shell | grep -E '^(X|Y)=')"
    read -r x y size _ <<<"$(window_geometry "$1")"
    w=${size%x*}
    h=${size#*x}
    [ "$X" -ge "$x" ] && [ "$X" -lt $((x + w)) ] && [ "$Y" -ge "$y" ] && [ "$Y" -lt $((y + h)) ]
}
move_pointer_within() { xdotool mousemove --window "$1" "$2" "$3" && pointer_within "$1"; }

# click_within_window ID X Y: as click_in_window, with or without a window manager.
click_within_window() {
    poll 100 move_pointer_within "$@" && xdotool click 1
}

# wait_for_focus ID: waits up to 30 s until the window ID has the keyboard focus, so that the keys
# typed next reach it.
wait_for_focus() { poll 300 has_focus "$1"; }

# wait_until_found FIND [TENTHS]: waits up to TENTHS tenths of a second (default 300: 30 s) until the
# command FIND prints something, which is left in $found.
wait_until_found() { found=""; poll "${2:-300}" prints_something "$1"; }

# wait_until_empty FIND: waits up to 30 s until the command FIND prints nothing.
wait_until_empty() { poll 300 prints_nothing "$1"; }

# menu_windows: the open popup menus of the application.
menu_windows() { "$probe" list "menu"; }

# open_menu: opens the menu at the left end of the main window's menu bar, unless it is open, and
# waits up to 5 s until it shows. Returns 1 when it did not, with what went wrong in $menu_trouble.
open_menu() {
    [ -n "$(menu_windows)" ] && return 0
    click_within_window "$main" 30 12 \
        || { menu_trouble="the pointer never reached the menu bar within $(stretched 100)"; return 1; }
    wait_until_found menu_windows 50 && return 0
    # A JUCE menu closes itself at once while no window of the application has the keyboard focus.
    local focus
    focus=$(xdotool getwindowfocus 2>/dev/null)
    menu_trouble="the menu did not open within $(stretched 50) of the click (keyboard focus: window $focus; main window: $((main)))"
    return 1
}

# choose_menu_item ITEM_Y FIND: opens the menu at the left end of the main window's menu bar and
# clicks the item ITEM_Y px below the window's top, until the command FIND prints something (the
# dialog's window), which is left in $found. Returns 1 when it never did.
choose_menu_item() {
    local item_y=$1 find=$2 menu attempt
    for attempt in 1 2 3 4 5; do
        # A click on the menu bar is now and then ignored, most often right after a dialog closed; a
        # key typed to the window has always woken it.
        if ! open_menu; then
            echo "attempt $attempt: $menu_trouble; Escape and again"
            xdotool key Escape
            continue
        fi
        # The menu opens below the 24-px menu bar. It ignores a button released within 250 ms of its
        # making, which came before it showed.
        menu=$(menu_windows | awk '{ print $1; exit }')
        sleep 0.3
        click_in_window "$menu" 60 $((item_y - 24))
        # The chosen item closes the menu before it opens its window; a menu still open after 5 s
        # (stretched by the time scale) never took the click.
        now_ms
        clicked_at=$now
        poll 300 item_opened "$find" && [ -n "$found" ] && return 0
        echo "attempt $attempt: the item did not open its window; again"
        [ -n "$(menu_windows)" ] && { xdotool key Escape; wait_until_empty menu_windows; }
    done
    found=""
    return 1
}

# item_opened FIND: one look of choose_menu_item's after its click. True once FIND prints something,
# left in $found; true too, with $found empty, when the menu is still open 5 s (stretched by the
# time scale) after the click at $clicked_at.
item_opened() {
    prints_something "$1" && return 0
    now_ms
    [ $((now - clicked_at)) -ge $((50 * time_scale_percent)) ] && [ -n "$(menu_windows)" ] && { found=""; return 0; }
    return 1
}

# centred_over DIALOG_ID CENTRE_X CENTRE_Y: true when the dialog's window (its content, without a
# window manager's frame) has its centre within a pixel of the point; leaves the centre in $centre.
centred_over() {
    local x y size w h
    read -r x y size _ <<<"$(window_geometry "$1")"
    w=${size%x*}
    h=${size#*x}
    centre="($((x + w / 2)), $((y + h / 2)))"
    local off_x=$((x + w / 2 - $2)) off_y=$((y + h / 2 - $3))
    [ "${off_x#-}" -le 1 ] && [ "${off_y#-}" -le 1 ]
}

# expect_centred_over NAME DIALOG_ID CENTRE_X CENTRE_Y: fails the test unless the dialog comes to
# stand centred over the point within 10 s (a window manager frames it, then it is put in place).
expect_centred_over() {
    local name=$1
    shift
    poll 100 centred_over "$@" && return 0
    echo "FAILED: $name centred at $centre, expected ($2, $3); main window: $(window_geometry "$main")"
    exit 1
}

# open_dialog_from_menu NAME ITEM_Y FIND SIZE: chooses the menu item and waits until the dialog it
# opens (the first word FIND prints) has settled at SIZE, where a click reaches its buttons. Leaves
# its id in $dialog_id and its size in $dialog_size; fails the test when it shows at another size.
open_dialog_from_menu() {
    local name=$1 item_y=$2 find=$3 size=$4
    choose_menu_item "$item_y" "$find" || return 1
    read -r dialog_id dialog_size <<<"$found"
    wait_settled "$dialog_id" "$size"
    dialog_size=$(window_geometry "$dialog_id" | awk '{ print $3 }')
    [ "$dialog_size" = "$size" ] || { echo "FAILED: $name is $dialog_size, expected $size"; exit 1; }
}
