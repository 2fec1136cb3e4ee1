#!/usr/bin/env bash
# Times the application's start, from exec to its window's first whole paint, against the smallest
# JUCE application with a window (bench/minimal_app: a DocumentWindow holding an empty component,
# mapped once as Quorvel's window is), built the same way. Both run under one private Xvfb server,
# one after the other in turn, each as a whole process. QUORVEL_EXIT_AFTER_FIRST_PAINT=MS makes each
# print a line on its standard output at that paint and end MS milliseconds later.
#
# The goal is the wall time to the first paint: at most 1.5 times the reference's. CPU time (to the
# paint, and to the end two seconds later) and peak memory (read at that end, so that work put off
# until after the paint still counts) are printed for comparison, with no goal.
# Usage: bench/startup_vs_minimal.sh [BUILD_DIR] [RUNS]
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
runs=${2:-21}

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

HOME="$home" QUORVEL_EXIT_AFTER_FIRST_PAINT=2000 /usr/bin/python3 - "$quorvel" "$minimal" "$runs" <<'PY'
import glob, os, select, statistics, subprocess, sys, time

quorvel, minimal, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
goal = 1.5

def cpu_so_far(pid):
    # Nanoseconds on a processor, summed over the process's threads (finer than the clock ticks of
    # /proc/PID/stat).
    total = 0
    for path in glob.glob(f"/proc/{pid}/task/*/schedstat"):
        try:
            with open(path) as f:
                total += int(f.read().split()[0])
        except (OSError, ValueError, IndexError):
            pass
    return total / 1e6

def one_run(program):
    started = time.perf_counter()
    process = subprocess.Popen([program], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    output = b""
    painted = None
    while painted is None:
        if time.perf_counter() - started > 60:
            process.kill()
            sys.exit(f"{program} did not paint its window within 60 s")
        ready, _, _ = select.select([process.stdout], [], [], 1.0)
        if not ready:
            continue
        chunk = os.read(process.stdout.fileno(), 4096)
        if not chunk:
            sys.exit(f"{program} ended without reporting its first paint")
        output += chunk
        if b"first paint\n" in output:
            painted = time.perf_counter() - started
            cpu_to_paint = cpu_so_far(process.pid)
    while os.read(process.stdout.fileno(), 4096):
        pass
    _, status, usage = os.wait4(process.pid, 0)
    code = os.waitstatus_to_exitcode(status)
    if code != 0:
        sys.exit(f"{program} ended with {code} instead of painting and leaving")
    return {"wall": painted * 1000.0, "cpu paint": cpu_to_paint,
            "cpu end": (usage.ru_utime + usage.ru_stime) * 1000.0, "peak": usage.ru_maxrss / 1024.0}

# One warm-up each (file cache, font cache, settings written), then the two in turn.
one_run(quorvel)
one_run(minimal)
figures = {quorvel: [], minimal: []}
for _ in range(runs):
    for program in (quorvel, minimal):
        figures[program].append(one_run(program))

def median(program, key):
    return statistics.median(run[key] for run in figures[program])

for name, program in (("quorvel", quorvel), ("minimal", minimal)):
    walls = [run["wall"] for run in figures[program]]
    print(f"{name}: wall to first paint median {median(program, 'wall'):.1f} ms (min {min(walls):.1f}, max {max(walls):.1f}); "
          f"CPU to first paint {median(program, 'cpu paint'):.1f} ms, to 2 s after it {median(program, 'cpu end'):.1f} ms; "
          f"peak memory 2 s after it {median(program, 'peak'):.1f} MiB; {runs} runs")

# Each run against the reference's run right after it, so that a machine whose speed drifts during
# the run still compares like with like.
def pair_ratio(key):
    return statistics.median(a[key] / b[key] for a, b in zip(figures[quorvel], figures[minimal]))

wall_ratio = pair_ratio("wall")
print(f"ratio (median of pairs): wall {wall_ratio:.2f}x (goal at most {goal:.1f}x: {'met' if wall_ratio <= goal else 'NOT MET'}); "
      f"CPU to first paint {pair_ratio('cpu paint'):.2f}x, to 2 s after {pair_ratio('cpu end'):.2f}x; "
      f"peak memory {pair_ratio('peak'):.2f}x")
PY
uptime
