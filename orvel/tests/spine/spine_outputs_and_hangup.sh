#!/bin/sh
# Runs the engine with the empty client headless where its output cannot go on as usual, and checks
# that each run shuts down in order with status 0: standard output into a pipe that `head` closes
# early (the later lines meet a broken pipe, said once on standard error), standard output closed
# (log.txt gets each line once), and, with no track, SIGHUP instead of SIGTERM.
# Usage: spine_outputs_and_hangup.sh <program> <short track, a few seconds>
program=$1
track=$2
. "$(dirname "$0")/../support/headless_run.sh"

scratch_with_music "$track"
cd "$scratch" || exit 1

{
    env -u DISPLAY -u WAYLAND_DISPLAY timeout 60 "$program" 2> stderr.txt
    echo $? > status.txt
} | head -n 3 > stdout.txt
status=$(cat status.txt)
[ "$status" -eq 0 ] || fail "output into head: exit status $status"
[ "$(wc -l < stdout.txt)" -eq 3 ] || fail "output into head: head did not get its 3 lines"
check_shutdown_in_order
broken=$(grep -c '^standard output: a line could not be written (Broken pipe)' stderr.txt)
[ "$broken" -eq 1 ] || fail "output into head: the broken pipe was reported $broken times"
echo "output into head: status 0, the broken pipe reported once, shut down in order"

env -u DISPLAY -u WAYLAND_DISPLAY timeout 60 "$program" >&- 2> stderr.txt
status=$?
[ "$status" -eq 0 ] || fail "closed output: exit status $status"
for line in " --- Orvel Graphics & Demo Engine --- " "Log opened." "Closing the log..."; do
    [ "$(grep -cxF -- "$line" log.txt)" -eq 1 ] || fail "closed output: \"$line\" is not in the log once"
done
check_shutdown_in_order
echo "closed output: status 0, each line once in log.txt"

rm data/kelvara.mp3
start_until_main_loop "$program" "SIGHUP"
end_with_signal HUP "SIGHUP"
check_shutdown_in_order
echo "SIGHUP: shut down in order"
