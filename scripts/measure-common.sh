# Shared by the measure-*.sh scripts: a virtual X server, programs started and watched through
# /proc, medians. Source it; it expects bash.
#
# Environment: MAHJONG (the program, default build/release/src/app/mahjong), RUNS (default 7),
# SIZE (the screen, default 1280x800), COMPARE (other programs to measure the same way beside
# ours, as paths; none by default), SOUND (dummy: SDL's dummy audio driver, as on a machine with a sound card; none: the
# machine's own, which may have no device), MAHJONG_ARGS (more options for our program), SETUP
# (script lines run headless on our program's data folder first, e.g. "set music off").

set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

MAHJONG=${MAHJONG:-build/release/src/app/mahjong}
RUNS=${RUNS:-7}
SIZE=${SIZE:-1280x800}
SOUND=${SOUND:-dummy}
MAHJONG_ARGS=${MAHJONG_ARGS:-}
SETUP=${SETUP:-}
PEER_PROGRAMS=()

measure_setup() {
    for tool in Xvfb xwininfo; do
        command -v "$tool" > /dev/null || {
            echo "measure: $tool is missing (apt-get install xvfb x11-utils)" >&2
            exit 1
        }
    done
    [[ -x "$MAHJONG" ]] || {
        echo "measure: $MAHJONG is missing; build it first (cmake --build --preset release)" >&2
        exit 1
    }
    for other in ${COMPARE:-}; do
        [[ -x "$other" ]] && PEER_PROGRAMS+=("$other")
    done
    WORK=$(mktemp -d)
    # A display of our own, so nothing else draws while we measure.
    local n=70
    while [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]]; do n=$((n + 1)); done
    Xvfb ":$n" -screen 0 "${SIZE}x24" -nolisten tcp > "$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    export DISPLAY=":$n"
    for _ in $(seq 100); do
        xwininfo -root > /dev/null 2>&1 && break
        sleep 0.05
    done
    trap measure_cleanup EXIT
    # Some desktop programs will not start without a session bus: one of our own.
    if [[ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]] && command -v dbus-daemon > /dev/null; then
        local bus
        bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1 2> /dev/null) || bus=
        if [[ -n "$bus" ]]; then
            export DBUS_SESSION_BUS_ADDRESS=$(echo "$bus" | sed -n 1p)
            DBUS_PID=$(echo "$bus" | sed -n 2p)
        fi
    fi
    export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$WORK/runtime}
    mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
    if [[ "$SOUND" == dummy ]]; then export SDL_AUDIODRIVER=dummy; fi
    if [[ -n "$SETUP" ]]; then
        printf '%s\n' "$SETUP" > "$WORK/setup.txt"
        "$MAHJONG" --data-dir "$WORK/data" --headless --script "$WORK/setup.txt" > /dev/null 2>&1 || {
            echo "measure: SETUP did not run: $SETUP" >&2
            exit 1
        }
    fi
    echo "# $(date -u '+%Y-%m-%d %H:%M UTC'), $(uname -sr), $(nproc) cores," \
        "$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//'), screen $SIZE," \
        "sound ${SOUND}, $RUNS runs each (medians)${MAHJONG_ARGS:+, options $MAHJONG_ARGS}${SETUP:+, set up: ${SETUP//$'\n'/; }}"
}

measure_cleanup() {
    [[ -n "${RUN_PID:-}" ]] && kill "$RUN_PID" 2> /dev/null || true
    kill "$XVFB_PID" 2> /dev/null || true
    [[ -n "${DBUS_PID:-}" ]] && kill "$DBUS_PID" 2> /dev/null || true
    rm -rf "$WORK"
}

# The command line of a program to measure: ours with its options, another as it is.
command_of() {
    if [[ "$1" == "$MAHJONG" ]]; then
        # shellcheck disable=SC2086
        echo "$MAHJONG --data-dir $WORK/data $MAHJONG_ARGS"
    else
        echo "$1"
    fi
}

name_of() {
    if [[ "$1" == "$MAHJONG" ]]; then echo mahjong; else basename "$1"; fi
}

# Starts a program (its whole command line in $1) in the background: RUN_PID, RUN_START (ns).
start_program() {
    RUN_START=$(date +%s%N)
    # shellcheck disable=SC2086
    $1 > "$WORK/out.txt" 2> "$WORK/err.txt" &
    RUN_PID=$!
}

stop_program() {
    kill "$RUN_PID" 2> /dev/null || true
    wait "$RUN_PID" 2> /dev/null || true
    RUN_PID=
    # Windows of the last run must not count as the next one's.
    for _ in $(seq 100); do
        [[ -z "$(new_windows)" ]] && break
        sleep 0.05
    done
}

# Top-level windows that are mapped and bigger than a tooltip.
new_windows() {
    local id
    for id in $(xwininfo -root -children 2> /dev/null | awk '/^ +0x/ {print $1}'); do
        xwininfo -id "$id" 2> /dev/null |
            awk -v id="$id" '/Width:/ {w = $2} /Height:/ {h = $2}
                /Map State: IsViewable/ {v = 1} END {if (v && w > 100 && h > 100) print id}'
    done
}

# Milliseconds from the start until the program's first window is mapped (polled every few
# milliseconds); empty when none comes within 20 s.
wait_for_window() {
    local deadline=$(($(date +%s%N) + 20000000000))
    while (($(date +%s%N) < deadline)); do
        if [[ -n "$(new_windows)" ]]; then
            echo $((($(date +%s%N) - RUN_START) / 1000000))
            return
        fi
        sleep 0.003
    done
}

# Memory of a process from /proc: resident, own anonymous, libraries, peak (MB) and threads.
memory_of() {
    awk '
        /^[0-9a-f]+-[0-9a-f]+ / { lib = ($6 ~ /\.so($|\.)/) }
        /^Rss:/ { rss = $2; if (lib) libs += rss }
        /^Anonymous:/ { anon += $2; if (lib) libs -= $2 }
        END { printf "%.1f %.1f\n", anon / 1024, libs / 1024 }' "/proc/$1/smaps"
    awk '/^VmRSS:/ {r = $2} /^VmHWM:/ {p = $2} /^Threads:/ {t = $2}
        END { printf "%.1f %.1f %d\n", r / 1024, p / 1024, t }' "/proc/$1/status"
}

# CPU time of every thread of a process so far, in nanoseconds.
cpu_ns() {
    cat /proc/"$1"/task/*/schedstat 2> /dev/null | sum_ns
}

# The sum of the first numbers of the lines on standard input, in whole nanoseconds. Not with
# awk's %d, which some awks clamp to 2^31 - 1: a program past 2.1 s of CPU read as still.
sum_ns() {
    awk '{s += $1} END {printf "%.0f\n", s}'
}

# The median of the numbers on standard input.
median() {
    sort -g | awk '{v[NR] = $1} END {if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2];
        else printf "%.1f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}
