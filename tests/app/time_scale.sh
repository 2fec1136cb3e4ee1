#!/usr/bin/env bash
# The scripts read a given QUORVEL_TEST_TIME_SCALE as the test programs do: for each value of the
# table (the same as TestTimeScaleTest.cpp's), the scale xvfb.sh hands on, its hundredths, and what
# the C++ helpers read from the same text all give the expected scale.
# usage: time_scale.sh TIME_SCALE_READING_BINARY
set -u
reading=$1
failed=0

# given value | expected scale
while IFS='|' read -r given expected; do
    shell_scale=$(export QUORVEL_TEST_TIME_SCALE="$given"; . "$(dirname "$0")/xvfb.sh"; echo "$QUORVEL_TEST_TIME_SCALE $time_scale_percent")
    cpp_scale=$(QUORVEL_TEST_TIME_SCALE="$given" "$reading")
    percent=$(awk -v s="$expected" 'BEGIN { print int (s * 100 + 0.99) }')
    if [ "$shell_scale" != "$expected $percent" ] || [ "$cpp_scale" != "$expected" ]; then
        echo "FAILED: \"$given\" should read as $expected ($percent hundredths); the scripts read \"$shell_scale\", the C++ helpers \"$cpp_scale\""
        failed=1
    fi
done <<'TABLE'
2.5|2.5
3|3
.5e1|5
5.|5
0.5|1
0|1
16|16
17|16
1e6|16
1e400|16
1e-400|1
abc|1
2x|1
 2|1
-3|1
0x10|1
inf|1
nan|1
e5|1
1e|1
\2|1
TABLE

[ "$failed" -eq 0 ] && echo "the scripts and the C++ helpers read every given time scale alike"
exit "$failed"
