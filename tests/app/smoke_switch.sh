#!/usr/bin/env bash
# Runs "Quorvel --re2-stress-export-smoke" as a process with no display and checks its exit code,
# the status file's exact bytes and, when the run passes, the exported files with independent readers.
# usage: smoke_switch.sh QUORVEL_BINARY
set -u
app=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

# Without DISPLAY JUCE connects to :0, which another server on the machine may hold: name a display
# that cannot exist instead. No server listens for it, and its number lies past the last TCP port,
# so no fallback reaches one either.
absent_display() {
    local n
    for n in $(seq 65535 -1 65000); do
        [ -e "/tmp/.X11-unix/X$n" ] && continue
        grep -q "@/tmp/.X11-unix/X$n\$" /proc/net/unix 2>/dev/null && continue
        echo ":$n"
        return 0
    done
    return 1
}
no_display=$(absent_display) || { echo "FAILED: every display number from 65000 up is taken"; exit 1; }

run_smoke() {
    # $1: private temporary folder; remaining arguments go to the application.
    local tmp=$1
    shift
    env -u WAYLAND_DISPLAY DISPLAY="$no_display" TMPDIR="$tmp" HOME="$tmp" "$app" "$@" >"$tmp/stdout" 2>"$tmp/stderr"
}

expect_bytes() {
    # $1: file, $2: printf format of the expected bytes
    local expected
    expected=$(mktemp)
    printf "$2" >"$expected"
    if ! cmp -s "$1" "$expected"; then
        fail "$1 holds $(od -c "$1" 2>/dev/null | head -5) instead of $(od -c "$expected" | head -5)"
    fi
    rm -f "$expected"
}

check_run() {
    # $1: temporary folder, $2: exit code of the run
    local folder="$1/RE2 Stress Test Exports"
    local status="$folder/stress-test-status.txt"
    [ -f "$status" ] || { fail "no status file in $folder"; return; }
    [ "$(stat -c %a "$folder")" = 700 ] || fail "folder mode is $(stat -c %a "$folder"), not 700"
    [ "$2" -eq 0 ] || fail "exit code $2 on a run expected to pass: $(cat "$status")"
    expect_bytes "$status" 'PASS\r\n'
    qpdf --check "$folder/RE2 Stress Project Report.pdf" >/dev/null || fail "the PDF report does not pass qpdf --check"
    pdftotext "$folder/RE2 Stress Project Report.pdf" - | grep -q "The Great Stress Test" \
        || fail "the PDF report does not name the project"
    jq -e '.format == "com.ostrell.quorvel.project"' "$folder/RE2 Stress Test Project.qvproj" >/dev/null \
        || fail "the project file is not a project document"
    [ "$(grep -c $'\r$' "$folder/RE2 Stress Project Cue List.txt")" -eq "$(wc -l <"$folder/RE2 Stress Project Cue List.txt")" ] \
        || fail "the cue list has line ends other than CR LF"
    /usr/bin/python3 -c 'import openpyxl, sys; wb = openpyxl.load_workbook(sys.argv[1]); assert wb.sheetnames[0] == "Cue Sheet"' \
        "$folder/RE2 Stress Cue Sheet.xlsx" || fail "the cue sheet does not open in openpyxl"
}

# The switch alone, then among other parameters; the second run replaces the first run's status.
mkdir "$work/a"
run_smoke "$work/a" --re2-stress-export-smoke
check_run "$work/a" $?
printf 'stale status from an earlier run\n' >"$work/a/RE2 Stress Test Exports/stress-test-status.txt"
run_smoke "$work/a" -first --re2-stress-export-smoke last
check_run "$work/a" $?

# A folder that is a symbolic link is refused: exit code 1, nothing written through the link.
mkdir -p "$work/b" "$work/elsewhere"
ln -s "$work/elsewhere" "$work/b/RE2 Stress Test Exports"
run_smoke "$work/b" --re2-stress-export-smoke
code=$?
[ "$code" -eq 1 ] || fail "exit code $code with a linked folder"
[ -z "$(ls -A "$work/elsewhere")" ] || fail "files were written through the linked folder"
grep -q "symbolic link" "$work/b/stderr" || fail "no message about the linked folder: $(cat "$work/b/stderr")"

# The switch in capitals, or with more characters, is a normal start: with no display that ends at
# once with exit code 1 and a message, and no smoke run.
for parameter in --RE2-STRESS-EXPORT-SMOKE --re2-stress-export-smoke=1; do
    mkdir -p "$work/c$parameter"
    timeout 60 env -u WAYLAND_DISPLAY DISPLAY="$no_display" TMPDIR="$work/c$parameter" HOME="$work/c$parameter" "$app" "$parameter" \
        >/dev/null 2>"$work/c.stderr"
    code=$?
    [ "$code" -eq 1 ] || fail "exit code $code for a normal start without a display ($parameter)"
    grep -q "needs a graphical display" "$work/c.stderr" || fail "no message about the missing display ($parameter)"
    [ ! -e "$work/c$parameter/RE2 Stress Test Exports" ] || fail "$parameter started the smoke run"
done

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "smoke switch: all checks passed"
