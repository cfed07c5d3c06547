#!/bin/sh
# Runs the engine with the empty client headless in a scratch directory holding the music, and
# checks that it plays the 48 seconds through and logs its frame rate and its shutdown in order.
# Usage: spine_end_to_end.sh <program> <music file>
program=$1
music=$2
skip=77
. "$(dirname "$0")/../support/headless_run.sh"

if [ ! -f "$music" ]; then
    echo "no music file at $music"
    exit $skip
fi

scratch_with_music "$music"
run_whole_music "$program" 170

[ "$(sed -n 1p log.txt)" = " --- Orvel Graphics & Demo Engine --- " ] || fail "first line is not the banner"
[ "$(sed -n 3p log.txt)" = "Log:	Program start." ] || fail "third line is not the program start"

frame_rate_lines=$(grep -c '^Log:	FPS @ [0-9]*\.[0-9]s: [0-9]*\.[0-9]$' log.txt)
[ "$frame_rate_lines" -ge 8 ] || fail "$frame_rate_lines frame-rate lines, expected one per 5 s of music"

check_shutdown_in_order

echo "ran $seconds s, $frame_rate_lines frame-rate lines"
