#!/usr/bin/env bash
# CPU used at rest: each program is started, left SETTLE seconds (default 5), then its CPU time
# (every thread, from /proc/PID/task/*/schedstat) is summed over REST (default 10 s). Ours
# runs with MAHJONG_ARGS (default --still: nothing moves); the others as they start, with their
# clocks running. Milliseconds of CPU per REST seconds, medians of RUNS (default 3).
RUNS=${RUNS:-3}
MAHJONG_ARGS=${MAHJONG_ARGS:---still}
source "$(dirname "$0")/measure-common.sh"
SETTLE=${SETTLE:-5}
REST=${REST:-10}
measure_setup
printf '%-16s %12s\n' program "CPU ms/${REST}s"
for program in "$MAHJONG" "${PEER_PROGRAMS[@]}"; do
    : > "$WORK/cpu"
    for _ in $(seq "$RUNS"); do
        start_program "$(command_of "$program")"
        sleep "$SETTLE"
        before=$(cpu_ns "$RUN_PID")
        sleep "$REST"
        after=$(cpu_ns "$RUN_PID")
        awk -v ns=$((after - before)) 'BEGIN {printf "%.1f\n", ns / 1e6}' >> "$WORK/cpu"
        stop_program
    done
    printf '%-16s %12s\n' "$(name_of "$program")" "$(median < "$WORK/cpu")"
done
