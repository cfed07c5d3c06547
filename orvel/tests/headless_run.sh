# Sourced by the end-to-end scripts: a scratch working directory, a headless run of a program
# in it, and the checks every whole run shares.

# A fresh directory in $scratch, removed when the script exits.
make_scratch() {
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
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
