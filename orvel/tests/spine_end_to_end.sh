#!/bin/sh
# Runs the engine with the empty client headless in a scratch directory holding the music, and
# checks that it plays the 48 seconds through and logs its frame rate and its shutdown in order.
# Usage: spine_end_to_end.sh <program> <music file>
program=$1
music=$2
skip=77

if [ ! -f "$music" ]; then
    echo "no music file at $music"
    exit $skip
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/data"
cp "$music" "$scratch/data/kelvara.mp3"
cd "$scratch" || exit 1

started=$(date +%s)
env -u DISPLAY -u WAYLAND_DISPLAY timeout 170 "$program" > stdout.txt 2> stderr.txt
status=$?
seconds=$(( $(date +%s) - started ))

fail() {
    echo "FAIL: $1"
    echo "--- log.txt"; cat log.txt
    echo "--- stderr"; cat stderr.txt
    exit 1
}

[ "$status" -eq 0 ] || fail "exit status $status"
[ "$seconds" -ge 48 ] || fail "ended after $seconds s, before the music reached 48 s"

[ "$(sed -n 1p log.txt)" = " --- Orvel Graphics & Demo Engine --- " ] || fail "first line is not the banner"
[ "$(sed -n 3p log.txt)" = "Log:	Program start." ] || fail "third line is not the program start"

frame_rate_lines=$(grep -c '^Log:	FPS @ [0-9]*\.[0-9]s: [0-9]*\.[0-9]$' log.txt)
[ "$frame_rate_lines" -ge 8 ] || fail "$frame_rate_lines frame-rate lines, expected one per 5 s of music"

expected_end="Log:	Exited main loop. * * * * * * * * * * * * * * * * *
Log:	-> orvel_cleanup()
Log:	<- orvel_cleanup()
Log:	Deleting EffectHandler.
Log:	Attempting to clean up resources.
Log:	ResourceHandler::cleanup
Log:	Releasing D3D device.
Log:	ResourceHandler destroyed.
Log:	Deleting window instance.
Log:	Releasing logger.
Closing the log..."
# The owned resources' count lines ("Cleaning up ...") are left out of the comparison.
shutdown=$(grep -v '^Log:	Cleaning up ' log.txt | tail -n 11)
[ "$shutdown" = "$expected_end" ] || fail "the log does not end with the shutdown in order"

echo "ran $seconds s, $frame_rate_lines frame-rate lines"
