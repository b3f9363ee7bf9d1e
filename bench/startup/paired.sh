#!/usr/bin/env bash
# Start-up to the first mapped window, two builds of Sorabi against Qmmp and Audacious, in
# alternating order so that the machine's load falls on all alike. Each program has its own
# configured private home; all share one private Xvfb, PulseAudio null sink and session bus.
#   bench/startup/paired.sh BEFORE_BUILD AFTER_BUILD [RUNS]      (default 11 runs)
# Prints the median milliseconds from fork to the X server's MapNotify (mapwait.c).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../../scripts/common.sh"
install_missing "${BENCH_PACKAGES[@]}" libxcb1-dev
before="$1" after="$2" runs="${3:-11}"

source "$here/../session.sh"
cc -O2 "$here/mapwait.c" -o "$work/mapwait" -lxcb
start_private_display
start_null_sink
bus="$(dbus-daemon --session --fork --print-address=1 --print-pid=3 3>"$work/bus.pid")"
pids+=("$(cat "$work/bus.pid")")

# in_home NAME COMMAND...: runs COMMAND in NAME's private home.
in_home() {
    local home="$work/home-$1"
    shift
    mkdir -p "$home/run" && chmod 700 "$home/run"
    HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
        XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/run" PULSE_SERVER="$pulse_server" \
        DBUS_SESSION_BUS_ADDRESS="$bus" "$@"
}
command_of() {
    case "$1" in
    before) echo "$before/sorabi" ;;
    after) echo "$after/sorabi" ;;
    *) echo "$1" ;;
    esac
}
names=(before after qmmp audacious)
for name in "${names[@]}"; do # the first start writes each program's defaults
    in_home "$name" timeout 5 "$(command_of "$name")" >/dev/null 2>&1 || true
done
# Every other round runs the programs in the opposite order, so that neither build always
# follows the same program.
reversed=()
for ((i = ${#names[@]} - 1; i >= 0; i--)); do reversed+=("${names[i]}"); done
for round in $(seq "$runs"); do
    order=("${names[@]}")
    if ((round % 2 == 0)); then order=("${reversed[@]}"); fi
    for name in "${order[@]}"; do
        echo "$name $(LINGER_MS=300 in_home "$name" "$work/mapwait" "$(command_of "$name")" 2>/dev/null)"
    done
done >"$work/rows"
for name in "${names[@]}"; do
    awk -v n="$name" '$1 == n {print $2}' "$work/rows" | sort -n |
        awk -v n="$name" '{ v[NR] = $1 } END { printf "%s %.1f ms (median of %d)\n", n, v[int((NR + 1) / 2)], NR }'
done
