#!/usr/bin/env bash
# Memory 3 s after start, idle with nothing playing: Sorabi against Audacious and Qmmp, each in
# a fresh private home under a private Xvfb, playing into a private PulseAudio null sink.
#   bench/startup/memory.sh [BUILD_DIR] [RUNS]      (defaults: build, 3)
# Prints VmRSS, RssAnon and RssFile (MiB, from /proc/PID/status) of every run, and the median.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../../scripts/common.sh"
install_missing "${BENCH_PACKAGES[@]}"
build="${1:-$ROOT/build}"
runs="${2:-3}"
[ -x "$build/sorabi" ] || build_tree "$build" -DSORABI_TESTS=OFF

source "$here/../session.sh"
start_private_display
start_null_sink

kb() { awk -v k="$2:" '$1 == k {print $2}' "/proc/$1/status"; }
# measure NAME RUN COMMAND...: one line "NAME rss anon file" in MiB.
measure() {
    local name="$1" run="$2"
    shift 2
    local home="$work/home-$name-$run"
    mkdir -p "$home/run" && chmod 700 "$home/run"
    (
        export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share"
        export XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/run"
        export PULSE_SERVER="$pulse_server"
        unset DBUS_SESSION_BUS_ADDRESS
        if [ "$name" = sorabi ]; then # a configured second start
            timeout 5 "$build/sorabi" >/dev/null 2>&1 || true
        fi
        "$@" >"$home/log" 2>&1 &
        local pid=$!
        sleep 3
        printf '%s %.1f %.1f %.1f\n' "$name" "$(bc -l <<<"$(kb $pid VmRSS) / 1024")" \
            "$(bc -l <<<"$(kb $pid RssAnon) / 1024")" "$(bc -l <<<"$(kb $pid RssFile) / 1024")"
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    )
}
for run in $(seq "$runs"); do
    measure sorabi "$run" "$build/sorabi"
    measure audacious "$run" audacious
    measure qmmp "$run" qmmp
done | tee "$work/rows"
echo
echo "| Program | RSS MiB | anonymous MiB | file-backed MiB |"
echo "|---|---:|---:|---:|"
for name in sorabi audacious qmmp; do
    awk -v n="$name" '$1 == n' "$work/rows" | sort -k2 -n |
        awk -v c="$runs" '{ r[NR] = $0 } END { split(r[int((c + 1) / 2)], f, " ");
            printf "| %s | %s | %s | %s |\n", f[1], f[2], f[3], f[4] }'
done
