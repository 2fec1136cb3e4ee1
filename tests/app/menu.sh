# Sourced by the window tests that open dialogs from the main window's "Quorvel 2" menu.

# window_origin ID: prints the window's absolute x and y.
window_origin() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF } END { print x, y }'
}

# choose_menu_item WX WY ITEM_Y FIND: opens the menu at the left end of the menu bar of the window at
# (WX, WY) and clicks the item ITEM_Y px below the window's top, until the command FIND prints
# something (the dialog's window), which is left in $found. Returns 1 when it never did.
choose_menu_item() {
    local wx=$1 wy=$2 item_y=$3 find=$4
    found=""
    for _ in 1 2 3 4 5; do
        xdotool mousemove $((wx + 30)) $((wy + 12)) click 1
        sleep 0.7
        xdotool mousemove $((wx + 60)) $((wy + item_y)) click 1
        for _ in $(seq 1 50); do
            found=$($find)
            [ -n "$found" ] && return 0
            sleep 0.1
        done
        # A click lost on a busy machine can leave the menu open: close it before trying again.
        xdotool key Escape
        sleep 0.5
    done
    return 1
}

# wait_until_empty FIND: waits up to 30 s until the command FIND prints nothing.
wait_until_empty() {
    for _ in $(seq 1 300); do
        [ -z "$($1)" ] && return 0
        sleep 0.1
    done
    return 1
}
