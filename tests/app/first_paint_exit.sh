#!/usr/bin/env bash
# The start-up benchmark has the application report its first whole paint and end the given number of
# milliseconds after it. It must end with success and give back the shared memory of its window
# image: every run that left it behind would hold on to a window's worth of memory until the machine
# restarts.
# usage: first_paint_exit.sh QUORVEL_BINARY X11_PROBE_BINARY
set -u
. "$(dirname "$0")/menu.sh"
under_xvfb "ipcs" "$0" "$@"
app=$1

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT

HOME="$home" QUORVEL_EXIT_AFTER_FIRST_PAINT=1 "$app" >"$home/output" 2>&1 &
pid=$!
ended() { ! kill -0 "$pid" 2>/dev/null; }
if ! poll 600 ended; then
    echo "FAILED: the application did not end within $(stretched 600) of starting"
    report_application "$pid"
    echo "-- what it printed"
    cat "$home/output"
    stop_application "$pid"
    exit 1
fi
wait "$pid"
code=$?
[ "$code" -eq 0 ] || { echo "FAILED: the application ended with $code"; cat "$home/output"; exit 1; }
# The benchmark takes the moment of the first paint from this line.
grep -qx "first paint" "$home/output" || { echo "FAILED: the application did not report its first paint"; cat "$home/output"; exit 1; }

# Segments made by that process, by their creator's process id: other tests' segments come and go.
left=$(ipcs -m -p | awk -v pid="$pid" '$3 == pid { print $1 }')
[ -z "$left" ] || { echo "FAILED: shared memory segments $left of the ended application are still there"; exit 1; }
echo "the application ended after its first paint and left no shared memory behind"
