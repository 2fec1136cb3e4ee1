#!/usr/bin/env bash
# Times the application's start, from exec to its window's first whole paint, against the smallest
# JUCE application with a window (bench/minimal_app: a DocumentWindow holding an empty component),
# built the same way. Both run under one private Xvfb server, one after the other in turn, each as a
# whole process that QUORVEL_EXIT_AFTER_FIRST_PAINT ends right after that paint. Prints the medians
# of wall clock and CPU (user + system) time and their ratios.
# Usage: bench/startup_vs_minimal.sh [BUILD_DIR] [RUNS]
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
runs=${2:-21}
here=$(cd "$(dirname "$0")" && pwd)

if [ -z "${QUORVEL_STARTUP_INSIDE_XVFB:-}" ]; then
    cmake --build "$build" --target Quorvel QuorvelMinimalApp >/dev/null
    QUORVEL_STARTUP_INSIDE_XVFB=1 exec xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" bash "$0" "$build" "$runs"
fi

artefact() { find "$build" -type f -perm -u+x -path "*/$1_artefacts/*" -name "$1" | head -1; }
quorvel=$(artefact Quorvel)
minimal=$(artefact QuorvelMinimalApp)
[ -n "$quorvel" ] && [ -n "$minimal" ] || { echo "the two applications are not built in $build"; exit 1; }

# Settings and caches go to a private home, shared by both and kept over the runs, as on a desktop
# where the application has been started before.
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT

HOME="$home" QUORVEL_EXIT_AFTER_FIRST_PAINT=1 /usr/bin/python3 - "$quorvel" "$minimal" "$runs" <<'PY'
import os, statistics, subprocess, sys, time

quorvel, minimal, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])

def one_run(program):
    started = time.perf_counter()
    process = subprocess.Popen([program], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    while True:
        pid, status, usage = os.wait4(process.pid, os.WNOHANG)
        if pid != 0:
            break
        if time.perf_counter() - started > 60:
            process.kill()
            sys.exit(f"{program} did not paint its window within 60 s")
        time.sleep(0.0005)
    wall = time.perf_counter() - started
    code = os.waitstatus_to_exitcode(status)
    if code != 0:
        sys.exit(f"{program} ended with {code} instead of painting and leaving")
    return wall * 1000.0, (usage.ru_utime + usage.ru_stime) * 1000.0

# One warm-up each (file cache, font cache, settings written), then the two in turn.
one_run(quorvel)
one_run(minimal)
figures = {quorvel: [], minimal: []}
for _ in range(runs):
    for program in (quorvel, minimal):
        figures[program].append(one_run(program))

def medians(program):
    walls, cpus = zip(*figures[program])
    return statistics.median(walls), statistics.median(cpus), min(walls), max(walls)

ours, theirs = medians(quorvel), medians(minimal)
for name, m in (("quorvel", ours), ("minimal", theirs)):
    print(f"{name}: wall median {m[0]:.1f} ms (min {m[2]:.1f}, max {m[3]:.1f}), CPU median {m[1]:.1f} ms, {runs} runs")

# Each run against the reference's run right after it, so that a machine whose speed drifts during
# the run still compares like with like.
pairs = list(zip(figures[quorvel], figures[minimal]))
wall_ratio = statistics.median(a[0] / b[0] for a, b in pairs)
cpu_ratio = statistics.median(a[1] / b[1] for a, b in pairs)
print(f"ratio (median of pairs): wall {wall_ratio:.2f}x, CPU {cpu_ratio:.2f}x")
print(f"ratio of medians: wall {ours[0] / theirs[0]:.2f}x, CPU {ours[1] / theirs[1]:.2f}x")
PY
uptime
