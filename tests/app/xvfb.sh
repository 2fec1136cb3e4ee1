# Sourced by the window tests. Re-runs the calling script inside a private Xvfb server on a
# 1920 x 1080 screen, or skips it (exit 77) when a tool it needs is missing.
# usage: under_xvfb "OTHER_TOOLS" "$0" "$@"
under_xvfb() {
    local tools=$1
    shift
    [ -n "${QUORVEL_INSIDE_XVFB:-}" ] && { touch "$QUORVEL_INSIDE_XVFB"; return 0; }

    for tool in xvfb-run $tools; do
        command -v "$tool" >/dev/null || { echo "$tool is not installed: skipped"; exit 77; }
    done

    # Parallel test runs can race for the same free display number: when the server did not start
    # (the script inside never ran), try again.
    local marker code
    marker=$(mktemp)
    for _ in 1 2 3; do
        rm -f "$marker"
        QUORVEL_INSIDE_XVFB="$marker" xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" bash "$@"
        code=$?
        [ -e "$marker" ] && { rm -f "$marker"; exit "$code"; }
        sleep 1
    done
    echo "FAILED: Xvfb did not start"
    exit 1
}

# There is no window manager under Xvfb: create the atoms it would, which JUCE's windows read and
# set and a close request needs.
# usage: create_window_manager_atoms X11_PROBE_BINARY
create_window_manager_atoms() {
    for _ in $(seq 1 50); do
        "$1" atoms "" && return 0
        sleep 0.2
    done
    return 1
}
