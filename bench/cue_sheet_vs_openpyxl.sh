#!/usr/bin/env bash
# Times the 1,000-cue cue sheet export against openpyxl writing the same cells, in one run so that
# both see the same machine load: medians of five runs, wall clock and CPU, and their ratios.
# The export's wall time includes the two fsync calls of the safe replace; openpyxl's does not.
# Usage: bench/cue_sheet_vs_openpyxl.sh [BUILD_DIR]
set -euo pipefail

build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)

ours=$("$build/bench/quorvel_bench" --benchmark_filter='^cueSheet/1000$' --benchmark_repetitions=5 \
           --benchmark_report_aggregates_only=true --benchmark_format=json \
       | /usr/bin/python3 -c 'import json, sys
median = [b for b in json.load(sys.stdin)["benchmarks"] if b.get("aggregate_name") == "median"][0]
print(median["real_time"], median["cpu_time"])')
theirs=$(/usr/bin/python3 "$here/openpyxl_cue_sheet.py" "${TMPDIR:-/tmp}/quorvel-bench-cue-sheet-1000.xlsx")

echo "$theirs"
/usr/bin/python3 - "$ours" "$theirs" <<'PY'
import re, sys
wall, cpu = map(float, sys.argv[1].split())
their_wall = float(re.search(r" median ([0-9.]+) ms", sys.argv[2]).group(1))
their_cpu = float(re.search(r"CPU median ([0-9.]+) ms", sys.argv[2]).group(1))
print(f"quorvel: median {wall:.1f} ms, CPU median {cpu:.1f} ms")
print(f"ratio: wall {their_wall / wall:.1f}x, CPU {their_cpu / cpu:.1f}x")
PY
uptime
