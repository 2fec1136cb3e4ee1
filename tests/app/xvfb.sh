# Sourced by the window tests. Re-runs the calling script inside a private Xvfb server on a
# 1920 x 1080 screen that repeats no held key, or skips it (exit 77) when a tool it needs is missing.

# How many times longer than on an idle machine a step may take: QUORVEL_TEST_TIME_SCALE when set,
# otherwise the load on the machine against its cores (the last minute's average, or what is runnable
# right now when more); between 1 and 16 either way. A given value that is not a plain number (such as
# "abc", "-2" or "inf") counts as 1. Worked out once, by the script outside the server, and handed to
# the script inside and to the test programs; tests/support/TimeScale.h reads a given value by the
# same rule, and app.TestTimeScaleReadAlike holds the two to it.
if [ -z "${QUORVEL_TEST_TIME_SCALE:-}" ]; then
    QUORVEL_TEST_TIME_SCALE=$(awk -v cores="$(nproc)" '{ split($4, now, "/"); busy = now[1] - 1 > $1 ? now[1] - 1 : $1
        scale = busy / cores; print (scale < 1 ? 1 : scale > 16 ? 16 : scale) }' /proc/loadavg 2>/dev/null)
else
    # From the environment rather than -v, which would read backslashes in it as escapes.
    QUORVEL_TEST_TIME_SCALE=$(QUORVEL_TEST_TIME_SCALE=$QUORVEL_TEST_TIME_SCALE awk 'BEGIN { given = ENVIRON["QUORVEL_TEST_TIME_SCALE"]
        scale = given ~ /^([0-9]+\.?[0-9]*|\.[0-9]+)([eE][-+]?[0-9]+)?$/ ? given + 0 : 1
        print (scale < 1 ? 1 : scale > 16 ? 16 : scale) }')
fi
export QUORVEL_TEST_TIME_SCALE
# The same in hundredths, for the shell's arithmetic.
time_scale_percent=$(awk -v scale="$QUORVEL_TEST_TIME_SCALE" 'BEGIN { p = int (scale * 100 + 0.99); print (p < 100 ? 100 : p) }')

# scaled COUNT: COUNT stretched by the time scale, for the tries of a wait that sleeps between them.
scaled() { echo $(( ($1 * time_scale_percent + 99) / 100 )); }

# stretched TENTHS: the limit that a wait of TENTHS tenths of a second keeps once stretched by the time
# scale, as a message states it: "60 s" on an idle machine, "150 s (60 s times the time scale 2.5)".
stretched() {
    awk -v tenths="$1" -v percent="$time_scale_percent" 'BEGIN {
        if (percent == 100) printf "%g s\n", tenths / 10
        else printf "%g s (%g s times the time scale %g)\n", tenths * percent / 1000, tenths / 10, percent / 100 }'
}

# now_ms: leaves the time in milliseconds in $now, without starting a process.
now_ms() { now=${EPOCHREALTIME/[.,]/}; now=$((now / 1000)); }

# poll TENTHS COMMAND...: runs the command every tenth of a second until it succeeds, for at most
# TENTHS tenths of a second stretched by the time scale; returns 1 when it never did. The limit is
# kept by the clock, so that tries which are slow themselves do not stretch it further, and the
# command is tried once more when it is up.
poll() {
    local limit=$(( $1 * time_scale_percent )) start now
    shift
    now_ms
    start=$now
    while :; do
        "$@" && return 0
        now_ms
        [ $((now - start)) -ge "$limit" ] && return 1
        sleep 0.1
    done
}

# The server repeats no held key (-r): on a loaded machine the tool that types can be held up between
# a key's press and its release for longer than the repeat delay, and the key would then be typed
# again and again. Checked as the server starts, once a window manager has started (which may turn
# repeat on), and when the script has ended, so that no test runs with repeat on unseen.
# usage: under_xvfb "OTHER_TOOLS" "$0" "$@"
under_xvfb() {
    local tools=$1
    shift
    if [ -n "${QUORVEL_INSIDE_XVFB:-}" ]; then
        touch "$QUORVEL_INSIDE_XVFB"
        expect_no_key_repeat "as the server started"
        return 0
    fi

    for tool in xvfb-run xset $tools; do
        command -v "$tool" >/dev/null || { echo "$tool is not installed: skipped"; exit 77; }
    done

    # Parallel test runs can race for the same free display number: when the server did not start
    # (the script inside never ran), try again.
    local marker code
    marker=$(mktemp)
    for _ in 1 2 3; do
        rm -f "$marker"
        QUORVEL_INSIDE_XVFB="$marker" xvfb-run -a -s "-screen 0 1920x1080x24 -noreset -r" \
            bash -c '. "$0"; run_without_key_repeat "$@"' "${BASH_SOURCE[0]}" "$@"
        code=$?
        [ -e "$marker" ] && { rm -f "$marker"; exit "$code"; }
        sleep 1
    done
    echo "FAILED: Xvfb did not start"
    exit 1
}

# key_repeat: what xset says of the server's key repeat ("off" or "on"; nothing when it cannot ask).
key_repeat() { xset q 2>/dev/null | awk '$1 == "auto" && $2 == "repeat:" { print $3; exit }'; }

# expect_no_key_repeat WHEN: ends the test unless the server repeats no held key.
expect_no_key_repeat() {
    local repeat
    repeat=$(key_repeat)
    [ "$repeat" = off ] && return 0
    echo "FAILED: the X server repeats held keys $1 (xset q says auto repeat \"${repeat:-unknown}\"): typing would not be what was sent"
    exit 1
}

# run_without_key_repeat SCRIPT [ARG...]: inside the server, runs the test script and, once it has
# ended, fails it when something turned key repeat on while it ran.
run_without_key_repeat() {
    bash "$@"
    local code=$?
    [ "$(key_repeat)" = off ] && exit "$code"
    if [ "$code" -eq 0 ]; then
        echo "FAILED: the X server repeated held keys when the test ended (xset q says auto repeat \"$(key_repeat)\"): something turned repeat on while it ran"
        exit 1
    fi
    echo "(the X server repeated held keys when the test ended)"
    exit "$code"
}

# There is no window manager under Xvfb: create the atoms it would, which JUCE's windows read and
# set and a close request needs.
# usage: create_window_manager_atoms X11_PROBE_BINARY
create_window_manager_atoms() {
    poll 100 "$1" atoms ""
}

# Starts the window manager that QUORVEL_WINDOW_MANAGER names ("openbox" or "icewm"; none when it is
# empty) inside the server, with its system-wide settings only (none of the user's, and it writes
# nothing in the user's folders), and waits until
# it manages the screen: from then on it moves the keyboard focus between windows as a user's
# desktop does. It ends with the server. Leaves its process in $window_manager_pid.
# A manager says it manages the screen before it has finished starting, and openbox never answers
# the requests of a window mapped in that time: the application's main window then stays unmapped
# for good. So it is only taken as started once it has mapped a window made after that, as it does
# every window from then on.
# usage: start_window_manager X11_PROBE_BINARY
start_window_manager() {
    [ -z "${QUORVEL_WINDOW_MANAGER:-}" ] && return 0
    case "$QUORVEL_WINDOW_MANAGER" in
        # Its log, kept under the user's cache folder, would be written by every parallel test at
        # once: a cache folder that cannot exist keeps it unwritten.
        openbox) XDG_CACHE_HOME=/dev/null/openbox openbox --sm-disable --config-file /etc/xdg/openbox/rc.xml >/dev/null 2>&1 & ;;
        # A settings folder that cannot exist: no one's own settings are read, and nothing is written.
        icewm) ICEWM_PRIVCFG=/dev/null/icewm icewm >/dev/null 2>&1 & ;;
        *) echo "FAILED: unknown window manager $QUORVEL_WINDOW_MANAGER"; exit 1 ;;
    esac
    window_manager_pid=$!
    poll 300 manages_the_screen "$window_manager_pid" || { echo "FAILED: $QUORVEL_WINDOW_MANAGER did not start"; exit 1; }
    # Each try maps a new window and waits up to 2 s for it.
    poll 300 "$1" managed "" \
        || { echo "FAILED: $QUORVEL_WINDOW_MANAGER did not map a new window within $(stretched 300) of managing the screen"; exit 1; }
    # A manager may set the keyboard up as its settings say, repeat included.
    xset r off
    expect_no_key_repeat "under $QUORVEL_WINDOW_MANAGER"
}

# manages_the_screen PID: true once the window manager has said it manages the screen; ends a
# poll (exits the test) when that process has ended.
manages_the_screen() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && return 0
    kill -0 "$1" 2>/dev/null && return 1
    echo "FAILED: $QUORVEL_WINDOW_MANAGER ended before it managed the screen"
    exit 1
}

# The tools that the window manager QUORVEL_WINDOW_MANAGER names needs, for under_xvfb's list.
window_manager_tools() {
    [ -n "${QUORVEL_WINDOW_MANAGER:-}" ] && echo "$QUORVEL_WINDOW_MANAGER xprop"
}

# stop_application PID: ends an application the test started and gives back the shared memory of its
# windows' images. JUCE removes a window image's segment only when the window closes; an application
# that is killed leaves its segments behind until the machine restarts.
stop_application() {
    local pid=$1 segment
    [ -n "$pid" ] || return 0
    kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    for segment in $(ipcs -m -p 2>/dev/null | awk -v pid="$pid" '$3 == pid { print $1 }'); do
        ipcrm -m "$segment" 2>/dev/null
    done
    return 0
}

# report_application PID [FOLDER]: for a test whose application never showed its main window, says
# what happened: whether the process still runs (its state, or its exit code when it has ended and
# is this shell's child) and what it printed (FOLDER/stdout and FOLDER/stderr, where the caller kept
# them); where each of its threads is (name, state and the kernel call it waits in, and a backtrace of
# every thread when gdb is installed); whether the window manager, which maps a window that asks
# for it, still runs; and what the X server holds: the window tree, the root
# window's properties (the window manager's among them) and the shared-memory segments, which the
# window images of every application on the machine take from one system-wide table.
report_application() {
    local pid=$1 folder=${2:-} state task code stream
    [ -n "$pid" ] || { echo "-- no application was started"; return 0; }
    state=$(sed 's/.*) //' "/proc/$pid/stat" 2>/dev/null | cut -d' ' -f1)
    if [ -n "$state" ] && [ "$state" != Z ]; then
        echo "-- the application (process $pid) is still running, in state $state"
        grep -E '^(State|Threads|VmRSS|voluntary_ctxt_switches|nonvoluntary_ctxt_switches|SigPnd|ShdPnd|SigBlk)' \
            "/proc/$pid/status" 2>/dev/null | sed 's/^/   /'
        echo "   started $(awk -v start="$(sed 's/.*) //' "/proc/$pid/stat" | cut -d' ' -f20)" -v ticks="$(getconf CLK_TCK)" \
            '{ printf "%.1f s ago", $1 - start / ticks }' /proc/uptime)"
        echo "-- its threads: id, name, state, kernel wait"
        for task in "/proc/$pid/task/"*; do
            echo "   ${task##*/} $(cat "$task/comm" 2>/dev/null) $(sed 's/.*) //' "$task/stat" 2>/dev/null | cut -d' ' -f1)" \
                "$(cat "$task/wchan" 2>/dev/null)"
        done
        if command -v gdb >/dev/null; then
            echo "-- the backtrace of every thread"
            timeout "$(scaled 60)" gdb -p "$pid" -nx -batch -ex 'thread apply all bt' 2>&1 \
                | grep -E '^(Thread |#)|attach|ptrace|denied' | sed 's/^/   /'
        fi
    else
        wait "$pid" 2>/dev/null
        code=$?
        # wait answers 127 for a process that is not this shell's child.
        if [ "$code" = 127 ]; then echo "-- the application (process $pid) has ended"
        else echo "-- the application (process $pid) has ended with exit code $code"; fi
    fi
    for stream in stdout stderr; do
        [ -n "$folder" ] && [ -s "$folder/$stream" ] || continue
        echo "-- what it printed to $stream (the last 40 lines)"
        tail -n 40 "$folder/$stream" | sed 's/^/   /'
    done
    if [ -n "${window_manager_pid:-}" ]; then
        state=$(sed 's/.*) //' "/proc/$window_manager_pid/stat" 2>/dev/null | cut -d' ' -f1)
        if [ -n "$state" ]; then
            echo "-- the window manager $QUORVEL_WINDOW_MANAGER (process $window_manager_pid) runs, in state $state," \
                "waiting in $(cat "/proc/$window_manager_pid/wchan" 2>/dev/null)"
        else
            echo "-- the window manager $QUORVEL_WINDOW_MANAGER (process $window_manager_pid) has ended"
        fi
    fi
    echo "-- the X server's windows"
    timeout "$(scaled 20)" xwininfo -root -tree 2>&1 | sed 's/^/   /'
    echo "-- the root window's properties"
    timeout "$(scaled 20)" xprop -root 2>&1 | sed 's/^/   /'
    echo "-- shared memory: $(ipcs -m 2>/dev/null | awk '$1 ~ /^0x/ { n++; bytes += $5 } END { print n + 0 " segments, " bytes + 0 " bytes" }') of at most $(cat /proc/sys/kernel/shmmni 2>/dev/null) segments"
    ipcs -m -p 2>/dev/null | sed 's/^/   /' | tail -n 40
}
