# Sourced by the end-to-end scripts: a scratch working directory, a headless run of a program
# in it, and the checks every whole run shares.

# A fresh directory in $scratch, removed when the script exits.
make_scratch() {
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
}

# Usage: scratch_with_music <track>
# A fresh $scratch whose data/ holds the track as the engine's music.
scratch_with_music() {
    make_scratch
    mkdir "$scratch/data"
    cp "$1" "$scratch/data/kelvara.mp3"
}

# Usage: start_until_main_loop <program> <what>
# Starts the program with no display in the background ($pid), its output in stdout.txt and
# stderr.txt, and waits until its log shows the main loop; fails naming <what> otherwise.
start_until_main_loop() {
    rm -f log.txt
    env -u DISPLAY -u WAYLAND_DISPLAY "$1" > stdout.txt 2> stderr.txt &
    pid=$!
    for _ in $(seq 300); do
        grep -q '^Log:	Entering main loop' log.txt 2>/dev/null && return 0
        sleep 0.1
    done
    kill -KILL $pid
    fail "$2: the main loop did not start"
}

# Usage: end_with_signal <signal name> <what>
# Sends the signal to $pid and fails unless the program quits on it with status 0.
end_with_signal() {
    kill -"$1" $pid
    wait $pid
    status=$?
    [ "$status" -eq 0 ] || fail "$2: exit status $status after SIG$1"
    grep -q '^Log:	Quit message received, requesting quit.$' log.txt || fail "$2: SIG$1 gave no quit message"
}

fail() {
    echo "FAIL: $1"
    echo "--- log.txt"; cat log.txt
    echo "--- stderr"; cat stderr.txt
    exit 1
}

# Usage: run_whole_music <program> <time limit in seconds>
# Runs the program in $scratch with no display, its output in stdout.txt and stderr.txt, and
# fails unless it exits 0 after the music's 48 seconds. Sets $seconds to the run's length.
run_whole_music() {
    cd "$scratch" || exit 1
    started=$(date +%s)
    env -u DISPLAY -u WAYLAND_DISPLAY timeout "$2" "$1" > stdout.txt 2> stderr.txt
    status=$?
    seconds=$(( $(date +%s) - started ))
    [ "$status" -eq 0 ] || fail "exit status $status"
    [ "$seconds" -ge 48 ] || fail "ended after $seconds s, before the music reached 48 s"
}

# Fails unless log.txt ends with the engine's shutdown in order, after a main loop and the
# client's clean-up. The owned resources' count lines ("Cleaning up ...") are left out.
check_shutdown_in_order() {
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
    shutdown=$(grep -v '^Log:	Cleaning up ' log.txt | tail -n 11)
    [ "$shutdown" = "$expected_end" ] || fail "the log does not end with the shutdown in order"
}
