#!/bin/bash
# Runs the component tests that build real dialog windows inside a private Xvfb server.
# usage: dialogs_under_xvfb.sh QUORVEL_APP_TESTS GTEST_FILTER
source "$(dirname "$0")/../../app/xvfb.sh"
under_xvfb "" "$0" "$@"
exec "$1" --gtest_filter="$2"
