#!/bin/sh
# The layer's quit signals, on a probe program with a window: the first SIGTERM, SIGINT or SIGHUP reaches
# a program that pumps its messages as WM_CLOSE; a program that does not is ended by the signal
# after the grace period; the same signal again within a second is the same request; a later one
# ends it at once.
# Times are taken from the signal that counts, so a slow start on a loaded machine changes nothing;
# waits for the probe poll with generous deadlines instead of sleeping for a fixed time.
# Usage: win32_signals.sh <probe>
probe=$1
grace_ms=5000
late_ms=15000  # how late a loaded machine may run the probe before it counts as hanging
out=$(mktemp -d)
trap 'kill -KILL $pid 2>/dev/null; rm -rf "$out"' EXIT

fail() {
    echo "FAIL: $1"
    cat "$out/output"
    exit 1
}

now_ms() { date +%s%3N; }

# start <mode>: the probe in the background until it has its window; sets $pid.
start() {
    : > "$out/output"  # here, not in the child: the last probe's "ready" must be gone before we look
    "$probe" "$1" > "$out/output" 2>&1 &
    pid=$!
    for _ in $(seq 300); do
        grep -q '^ready$' "$out/output" && return
        sleep 0.1
    done
    fail "the $1 probe did not get ready"
}

# signal <name>: sends it to the probe and sets $sent to the time.
signal() {
    sent=$(now_ms)
    kill -"$1" $pid
}

# delivered <number>: waits until the probe has taken the signal (no longer pending for it).
delivered() {
    bit=$((1 << ($1 - 1)))
    for _ in $(seq 300); do
        pending=$(sed -n 's/^ShdPnd:[[:space:]]*//p' "/proc/$pid/status")
        pending=${pending:-0}  # gone: nothing pending
        [ $((0x$pending & bit)) -eq 0 ] && return
        sleep 0.1
    done
    fail "signal $1 stayed pending"
}

# taken_now <number>: as delivered, but with shell builtins only, so that no process start on a
# loaded machine comes between the signal's taking and what the caller sends next.
taken_now() {
    bit=$((1 << ($1 - 1)))
    tries=0
    while [ $tries -lt 100000 ]; do
        pending=0
        while IFS= read -r line; do
            case $line in ShdPnd:*) pending=${line#ShdPnd:} ;; esac
        done < "/proc/$pid/status"
        pending=${pending#"${pending%%[!	 ]*}"}  # without its leading blanks
        [ $((0x$pending & bit)) -eq 0 ] && return
        tries=$((tries + 1))
    done
    fail "signal $1 stayed pending"
}

# finish <expected status> <least ms> <most ms> <case>: times from $sent.
finish() {
    wait $pid
    status=$?
    elapsed=$(( $(now_ms) - sent ))
    [ "$status" -eq "$1" ] || fail "$4: exit status $status, expected $1"
    [ "$elapsed" -ge "$2" ] && [ "$elapsed" -le "$3" ] || fail "$4: ended after $elapsed ms, expected $2 to $3"
    echo "$4: status $status after $elapsed ms"
}

for sig in TERM INT HUP; do
    start pump
    signal $sig
    finish 0 0 $((grace_ms - 1)) "SIG$sig to a pumping program"
    grep -q '^WM_CLOSE$' "$out/output" || fail "SIG$sig gave no WM_CLOSE"
done

start busy
signal TERM
finish 143 $grace_ms $((grace_ms + late_ms)) "SIGTERM to a busy program"  # 128 + SIGTERM

# The first signal must have been taken before the second comes: pending together, SIGINT would
# be taken first.
start busy
signal TERM
delivered 15
signal INT
finish 130 0 $((grace_ms - 1)) "SIGTERM, then SIGINT, to a busy program"  # 128 + SIGINT

# `timeout` sends SIGTERM to the program and then to its process group, both at once: one request.
start pump
signal TERM
kill -TERM $pid
finish 0 0 $((grace_ms - 1)) "SIGTERM twice at once to a pumping program"
grep -q '^WM_CLOSE$' "$out/output" || fail "SIGTERM twice gave no WM_CLOSE"

start busy
signal TERM
taken_now 15
kill -TERM $pid
finish 143 $grace_ms $((grace_ms + late_ms)) "SIGTERM repeated within a second to a busy program"

start busy
signal TERM
delivered 15
sleep 1.5
signal TERM
finish 143 0 $((grace_ms - 1)) "SIGTERM repeated after a second to a busy program"
