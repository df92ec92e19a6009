#!/usr/bin/env bash
# Resident memory of our program and of any programs named in COMPARE, side by side under Xvfb: each
# started RUNS times, measured AFTER seconds in (default 5): resident, own anonymous memory
# (heap and private mappings, from /proc/PID/smaps), mapped libraries, peak (VmHWM), threads.
# Medians. Options for our program in MAHJONG_ARGS (e.g. --game), the rest in
# scripts/measure-common.sh.
source "$(dirname "$0")/measure-common.sh"
AFTER=${AFTER:-5}
measure_setup
printf '%-16s %9s %9s %9s %9s %8s\n' program resident anonymous libraries peak threads
for program in "$MAHJONG" "${PEER_PROGRAMS[@]}"; do
    : > "$WORK/rows"
    for _ in $(seq "$RUNS"); do
        start_program "$(command_of "$program")"
        sleep "$AFTER"
        if kill -0 "$RUN_PID" 2> /dev/null; then
            memory_of "$RUN_PID" | paste -sd' ' >> "$WORK/rows"
        fi
        stop_program
    done
    col() { awk -v c="$1" '{print $c}' "$WORK/rows" | median; }
    printf '%-16s %9s %9s %9s %9s %8s\n' "$(name_of "$program")" "$(col 3)" "$(col 1)" \
        "$(col 2)" "$(col 4)" "$(col 5)"
done
echo "(MB; peak is the highest resident figure in the first $AFTER s)"
