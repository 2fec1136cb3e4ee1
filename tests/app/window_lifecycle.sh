#!/usr/bin/env bash
# Starts the application under Xvfb on a 1920 x 1080 screen, waits for its window, checks the
# window's first size and sends it the close request a window manager sends; the application
# must then quit by itself with exit code 0.
# usage: window_lifecycle.sh QUORVEL_BINARY X11_PROBE_BINARY
set -u
app=$1
probe=$2

. "$(dirname "$0")/xvfb.sh"
under_xvfb "" "$0" "$@"

create_window_manager_atoms "$probe"

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
HOME="$home" "$app" > >(tee "$home/stdout") 2> >(tee "$home/stderr" >&2) &
pid=$!

# The first mapped frames may still show the window while it is being sized: wait for it to settle.
size=""
for _ in $(seq 1 "$(scaled 600)"); do
    size=$("$probe" size "Quorvel 2" 2>/dev/null)
    [ "$size" = "1280x944" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done

if [ -z "$size" ]; then
    echo "FAILED: no window titled \"Quorvel 2\" appeared"
    report_application "$pid" "$home"
    kill "$pid" 2>/dev/null
    exit 1
fi

# The usable area of a 1920 x 1080 screen less 24 px a side is 1872 x 1032: the content takes
# 1280 x 920 and the window adds its 24-px menu bar above it.
if [ "$size" != "1280x944" ]; then
    echo "FAILED: window is $size, expected 1280x944"
    report_application "$pid" "$home"
    kill "$pid" 2>/dev/null
    exit 1
fi

started=$(date +%s.%N)
"$probe" close "Quorvel 2" || { echo "FAILED: could not send the close request"; kill "$pid"; exit 1; }

# On a loaded machine a request can go unanswered; like a user, click close again every 5 s.
for i in $(seq 1 "$(scaled 300)"); do
    kill -0 "$pid" 2>/dev/null || break
    if [ $((i % 50)) -eq 0 ]; then
        echo "close request repeated after $((i / 10)) s"
        "$probe" close "Quorvel 2" 2>/dev/null
    fi
    sleep 0.1
done

if kill -0 "$pid" 2>/dev/null; then
    echo "FAILED: the application did not quit within $(stretched 300) of the close request (sent at $started)"
    xprop -id "$("$probe" list "Quorvel 2" | awk '{ print $1; exit }')" WM_PROTOCOLS 2>&1 | head -3
    "$probe" list "Quorvel 2"
    kill "$pid"
    exit 1
fi

wait "$pid"
code=$?
if [ "$code" -ne 0 ]; then
    echo "FAILED: exit code $code after the close request"
    exit 1
fi
echo "window: $size, quit cleanly on the close request"
