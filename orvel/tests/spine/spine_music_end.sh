#!/bin/sh
# Runs the engine with the empty client headless on a track shorter than the demo, then with no
# track at all, and checks how each run ends: the short track ends the run when it has played
# out; without a track the time stays at 0 until SIGTERM asks for the quit. Both shut down in order.
# Usage: spine_music_end.sh <program> <short track, a few seconds>
program=$1
track=$2
. "$(dirname "$0")/../support/headless_run.sh"

scratch_with_music "$track"
cd "$scratch" || exit 1

started=$(date +%s)
env -u DISPLAY -u WAYLAND_DISPLAY timeout 60 "$program" > stdout.txt 2> stderr.txt
status=$?
seconds=$(( $(date +%s) - started ))
[ "$status" -eq 0 ] || fail "short track: exit status $status"
[ "$seconds" -le 30 ] || fail "short track: ran $seconds s, the track is a few seconds long"
check_shutdown_in_order
echo "short track: ended by itself after $seconds s"

rm data/kelvara.mp3
start_until_main_loop "$program" "no track"
sleep 1
end_with_signal TERM "no track"
check_shutdown_in_order
echo "no track: SIGTERM shut it down in order"
