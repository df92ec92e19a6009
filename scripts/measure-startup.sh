#!/usr/bin/env bash
# Start-up of our program and of any programs named in COMPARE under Xvfb: milliseconds until the first
# window is mapped (every program), and for ours also until its first frame and until the
# first frame of the scene after the loading scene, the menu or the level (as it reports them).
# Warm starts: one run of each first fills the caches, then RUNS measured runs, medians.
# Also our program without a sound device (SOUND=none's driver picked by SDL) against
# --no-audio, which shows what a missing device costs.
source "$(dirname "$0")/measure-common.sh"
measure_setup
first_frame() { sed -n 's/^start-up ms: first frame \([0-9.]*\).*/\1/p' "$WORK/out.txt"; }
scene_shown() { sed -n 's/^start-up ms: scene shown \([0-9.]*\).*/\1/p' "$WORK/out.txt"; }
measure() {  # $1 name, $2 command line, $3 "ours" when the program reports its first frame
    start_program "$2"
    wait_for_window > /dev/null
    sleep 0.5
    stop_program
    : > "$WORK/map"
    : > "$WORK/frame"
    : > "$WORK/scene"
    for _ in $(seq "$RUNS"); do
        start_program "$2"
        wait_for_window >> "$WORK/map"
        sleep 1
        stop_program
        if [[ "${3:-}" == ours ]]; then
            first_frame >> "$WORK/frame"
            scene_shown >> "$WORK/scene"
        fi
    done
    printf '%-28s %10s %12s %12s\n' "$1" "$(median < "$WORK/map")" \
        "$([[ "${3:-}" == ours ]] && median < "$WORK/frame" || echo -)" \
        "$([[ "${3:-}" == ours ]] && median < "$WORK/scene" || echo -)"
}
printf '%-28s %10s %12s %12s\n' program "window ms" "first frame" "scene shown"
ours="$(command_of "$MAHJONG") --startup-time"
measure mahjong "$ours" ours
for program in "${PEER_PROGRAMS[@]}"; do measure "$(name_of "$program")" "$program"; done
# What a machine without a sound device costs: SDL's own driver choice against no audio.
(unset SDL_AUDIODRIVER; measure "mahjong, machine's sound" "$ours" ours)
measure "mahjong --no-audio" "$ours --no-audio" ours
