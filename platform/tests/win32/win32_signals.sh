#!/bin/sh
# The layer's quit signals, on a probe program with a window: the first SIGTERM or SIGINT reaches
# a program that pumps its messages as WM_CLOSE; a program that does not is ended by the signal
# after the grace period; a second signal ends it at once.
# Usage: win32_signals.sh <probe>
probe=$1
out=$(mktemp -d)
trap 'kill -KILL $pid 2>/dev/null; rm -rf "$out"' EXIT

fail() {
    echo "FAIL: $1"
    cat "$out/output"
    exit 1
}

# start <mode>: the probe in the background until it has its window; sets $pid, and $started then.
start() {
    "$probe" "$1" > "$out/output" 2>&1 &
    pid=$!
    for _ in $(seq 100); do
        if grep -q '^ready$' "$out/output"; then
            started=$(date +%s)
            return
        fi
        sleep 0.1
    done
    fail "the $1 probe did not get ready"
}

# finish <expected status> <least seconds> <most seconds> <case>
finish() {
    wait $pid
    status=$?
    elapsed=$(( $(date +%s) - started ))
    [ "$status" -eq "$1" ] || fail "$4: exit status $status, expected $1"
    [ "$elapsed" -ge "$2" ] && [ "$elapsed" -le "$3" ] || fail "$4: ended after $elapsed s, expected $2 to $3"
    echo "$4: status $status after $elapsed s"
}

for signal in TERM INT; do
    start pump
    kill -$signal $pid
    finish 0 0 2 "SIG$signal to a pumping program"
    grep -q '^WM_CLOSE$' "$out/output" || fail "SIG$signal gave no WM_CLOSE"
done

start busy
kill -TERM $pid
finish 143 4 8 "SIGTERM to a busy program"  # 128 + SIGTERM, after the 5 s grace

start busy
kill -TERM $pid
sleep 0.5
kill -INT $pid
finish 130 0 2 "SIGTERM, then SIGINT, to a busy program"  # 128 + SIGINT
