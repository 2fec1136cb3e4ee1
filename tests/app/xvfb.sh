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
