#!/usr/bin/env bash
# Runs the project screen's file checks that need JUCE's real dialogs (a typed Open and Save As, the
# close question answered by keys) inside a private Xvfb server.
# usage: files_on_screen.sh QUORVEL_APP_TESTS_BINARY X11_PROBE_BINARY
set -u
tests=$1
probe=$2

. "$(dirname "$0")/../../app/xvfb.sh"
under_xvfb "xdotool" "$0" "$@"

create_window_manager_atoms "$probe"

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
HOME="$home" QUORVEL_ON_SCREEN_TESTS=1 "$tests" --gtest_filter='ProjectFilesOnScreen.*'
