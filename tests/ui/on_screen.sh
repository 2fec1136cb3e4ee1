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
HOME="$home" QUORVEL_ON_SCREEN_TESTS=1 QUORVEL_X11_PROBE="$probe" "$tests" --gtest_filter="$filter"
code=$?
rm -rf "$home"
exit "$code"
