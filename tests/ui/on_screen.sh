#!/usr/bin/env bash
# Runs the screens' checks that need a real window (keyboard focus, tooltips, the order of Return,
# focus loss and clicks, JUCE's own file dialogs) inside a private Xvfb server.
# usage: on_screen.sh QUORVEL_APP_TESTS_BINARY X11_PROBE_BINARY GTEST_FILTER
set -u
tests=$1
probe=$2
filter=$3

. "$(dirname "$0")/../app/xvfb.sh"
under_xvfb "xdotool" "$0" "$@"

create_window_manager_atoms "$probe"

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
HOME="$home" QUORVEL_ON_SCREEN_TESTS=1 "$tests" --gtest_filter="$filter"
