#!/usr/bin/env bash
# Loads the 10,000-cue projects of the persistence benchmarks (every cue with a calculator session,
# and no session at all) and has jq read and print the same files, in one run so that both see the
# same machine load: medians of five runs, wall clock and CPU, and how many times faster the load is.
# With --instructions it also counts, under callgrind, the instructions of one load of each file:
# a figure that the machine's load does not move, to hold against another build's.
# Usage: bench/load_vs_jq.sh [BUILD_DIR] [--instructions]
set -euo pipefail

build=${1:-build}
instructions=${2:-}
bench="$build/bench/quorvel_bench"

medians=$("$bench" --benchmark_filter='^(loadProject|loadProjectWithoutSessions|jqReadsTheSameFile|jqReadsTheSameFileWithoutSessions)/10000(/real_time)?$' \
              --benchmark_repetitions=5 --benchmark_report_aggregates_only=true --benchmark_format=json)

/usr/bin/python3 - "$medians" <<'PY'
import json, sys
rows = {b["run_name"].replace("/real_time", ""): b for b in json.loads(sys.argv[1])["benchmarks"] if b.get("aggregate_name") == "median"}
for ours, theirs, what in (("loadProject/10000", "jqReadsTheSameFile/10000", "with sessions"),
                           ("loadProjectWithoutSessions/10000", "jqReadsTheSameFileWithoutSessions/10000", "without sessions")):
    o, t = rows[ours], rows[theirs]
    print(f"{what}: quorvel median {o['real_time']:.1f} ms (CPU {o['cpu_time']:.1f} ms), "
          f"jq . median {t['real_time']:.1f} ms; jq takes {t['real_time'] / o['real_time']:.2f}x as long")
PY

if [ "$instructions" = "--instructions" ]; then
    out=$(mktemp -d)
    trap 'rm -rf "$out"' EXIT

    for filter in loadProject loadProjectWithoutSessions; do
        # One iteration: the load alone is counted, not the making of the file before it.
        json=$(valgrind --tool=callgrind --callgrind-out-file="$out/$filter.out" \
                   --toggle-collect='quorvel::ProjectFileService::loadProject*' \
                   "$bench" --benchmark_filter="^$filter/10000(/real_time)?\$" --benchmark_min_time=0.000001 --benchmark_format=json \
                   2>/dev/null)
        iterations=$(/usr/bin/python3 -c 'import json, sys; print(json.loads(sys.argv[1])["benchmarks"][0]["iterations"])' "$json")
        total=$(sed -n 's/^totals: *\([0-9]*\).*/\1/p' "$out/$filter.out")
        echo "$filter/10000: $((total / iterations)) instructions per load (callgrind, $iterations load(s))"
    done
fi
