#!/usr/bin/env bash
# Runs the screens' checks that need a real window (keyboard focus, tooltips, the order of Return,
# focus loss and clicks, JUCE's own file dialogs) inside a private Xvfb server.
# With QUORVEL_WINDOW_MANAGER=openbox the server runs that window manager (see xvfb.sh).
# usage: on_screen.sh QUORVEL_APP_TESTS_BINARY X11_PROBE_BINARY GTEST_FILTER
set -u
tests=$1
probe=$2
filter=$3

. "$(dirname "$0")/../app/xvfb.sh"
under_xvfb "xdotool import xmodmap setxkbmap wmctrl $(window_manager_tools)" "$0" "$@"

create_window_manager_atoms "$probe"
start_window_manager "$probe"

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
HOME="$home" QUORVEL_ON_SCREEN_TESTS=1 QUORVEL_X11_PROBE="$probe" "$tests" --gtest_filter="$filter" | tee "$home/gtest-output"
code=${PIPESTATUS[0]}
[ "$code" -ne 0 ] && exit "$code"

# A skipped test leaves gtest's exit code 0, and ctest would count the entry passed: a run where every
# test the filter chose skipped checked nothing on this road, and must not look like one that did.
passed=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\{0,1\}\.$/\1/p' "$home/gtest-output" | tail -n 1)
skipped=$(sed -n 's/^\[  SKIPPED \] \([0-9]*\) tests\{0,1\}, listed below:$/\1/p' "$home/gtest-output" | tail -n 1)
road="${QUORVEL_WINDOW_MANAGER:+under $QUORVEL_WINDOW_MANAGER}"
if [ -z "$passed" ]; then
    echo "FAILED: the tests ended without gtest's count of passed tests"
    exit 1
fi
if [ "$passed" -eq 0 ]; then
    if [ -n "$skipped" ]; then
        echo "FAILED: all $skipped tests that \"$filter\" chose skipped ${road:-without a window manager}: nothing was checked"
    else
        echo "FAILED: \"$filter\" chose no test"
    fi
    exit 1
fi
exit 0
