#!/usr/bin/env bash
# Opens hand-made project files whose JSON tree would cost far more than their size, each against
# the application's own project file (the stress project with calculator sessions) of about the
# same size, each open as a process of its own under /usr/bin/time -v: the median wall time of
# three runs, and the peak memory above that of the same program doing nothing. The goal: a crafted
# file opens in at most three times the time of the own file, with at most ten times its size in
# added memory, or is refused, saying why.
# It also opens arrays of one small value packed together (true, null, empty texts) of 2, 4 and 64 MB.
# With a size in MB, it also opens the costliest files the reader's bounds let through, of that size
# (the read limit is 256 MB): objects of as many keys as the reader takes, an array of as many zeros
# as the memory bound allows, and the arrays of one small value.
# Usage: bench/crafted_vs_own.sh [BUILD_DIR] [MB]
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
within_mb=${2:-}
cmake --build "$build" --target quorvel_project_file >/dev/null
tool="$build/bench/project_file/quorvel_project_file"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# measure ARGS...: prints "WALL_SECONDS PEAK_KB" of the median run, and keeps the last output.
measure() {
    for run in 1 2 3; do
        /usr/bin/time -v "$tool" "$@" >output.txt 2>time.txt || true
        wall=$(sed -n 's/.*Elapsed (wall clock) time.*: \(.*\)/\1/p' time.txt | awk -F: '{ s = 0; for (i = 1; i <= NF; ++i) s = s * 60 + $i; print s }')
        peak=$(sed -n 's/.*Maximum resident set size (kbytes): //p' time.txt)
        echo "$wall $peak"
    done | sort -n | sed -n 2p
}

idle_kb=$(measure idle | cut -d' ' -f2)

report() { # NAME FILE
    local bytes wall peak added outcome
    bytes=$(stat -c %s "$2")
    read -r wall peak <<<"$(measure open "$2")"
    outcome=$(head -1 output.txt)
    [ "$outcome" = "refused: Project file could not be loaded." ] && outcome="refused: $(sed -n 2p output.txt | sed 's/^ *//')"
    added=$(( (peak - idle_kb) * 1024 ))
    awk -v n="$1" -v b="$bytes" -v w="$wall" -v a="$added" -v o="$outcome" \
        'BEGIN { printf "%-26s %6.1f MB  %7.2f s  %8.1f MB added (%5.1fx its size)  %s\n", n, b / 1048576, w, a / 1048576, a / b, o }'
    echo "$wall" >"wall-$1"
}

shapes=("keyNames 200000" "keyNames 800000" "bigObject 80000" "nested 20000000"
        "emptyTexts 2000000" "emptyTexts 4000000" "true 64000000" "null 64000000" "emptyTexts 64000000")
if [ -n "$within_mb" ]; then
    for shape in wide zeros true null emptyTexts; do
        shapes+=("$shape $((within_mb * 1000000))")
    done
fi

for shape in "${shapes[@]}"; do
    set -- $shape
    name="$1-$2"
    "$tool" "$1" "$2" "$name.qvproj"
    "$tool" own "$(stat -c %s "$name.qvproj")" "own-$name.qvproj" >/dev/null
    report "$name" "$name.qvproj"
    report "own file of that size" "own-$name.qvproj"
    awk -v c="$(cat "wall-$name")" -v o="$(cat "wall-own file of that size")" \
        'BEGIN { printf "%-26s time %.2fx the own file'"'"'s\n\n", "", c / o }'
done
