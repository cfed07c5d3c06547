#!/bin/sh
# Runs Velmora headless in a scratch working directory whose data/ is the demo's, and checks that
# it plays its 48 seconds, exits 0 and logs from the program start to the log's closing line.
# Usage: demo_end_to_end.sh <program> <data folder>
program=$1
data=$2
. "$(dirname "$0")/../../../../orvel/tests/support/headless_run.sh"

make_scratch
ln -s "$data" "$scratch/data"
run_whole_music "$program" 200

[ "$(sed -n 3p log.txt)" = "Log:	Program start." ] || fail "third line is not the program start"
grep -q '^Log:	<- orvel_init()$' log.txt || fail "orvel_init did not return"
[ "$(tail -n 1 log.txt)" = "Closing the log..." ] || fail "the log does not end with its closing line"
if grep -q '^ERROR:\|^Warning:' log.txt; then fail "errors or warnings in the log"; fi

frame_rate_lines=$(grep -c '^Log:	FPS @ ' log.txt)
[ "$frame_rate_lines" -ge 8 ] || fail "$frame_rate_lines frame-rate lines, expected one per 5 s of music"
echo "ran $seconds s"
grep '^Log:	FPS @ ' log.txt
