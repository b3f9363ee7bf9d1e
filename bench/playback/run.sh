#!/usr/bin/env bash
# CPU time per minute of playback and resident memory: Sorabi (main window, spectrum running)
# against Qmmp and Audacious playing the same MP3 under a private Xvfb.
#   bench/playback/run.sh [BUILD_DIR] [SECONDS]      (defaults: build, 60)
# Outputs: null for Sorabi (SORABI_AUDIO_OUTPUT=null) and Qmmp (its null plug-in); Audacious
# has no null output, so every program is also measured through a private PulseAudio daemon
# with a null sink, which is how all three really play on a desktop; mpv --no-video plays the
# same file into the same sink. Last, Sorabi at rest: started without a file, nothing playing.
# Each program gets a private home, is started with the file, left 5 s to settle, then
# measured over SECONDS: CPU = utime + stime from /proc/PID/stat (children included for
# programs that fork), memory = VmRSS at the end and VmHWM (peak).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../../scripts/common.sh"
install_missing "${BENCH_PACKAGES[@]}"
build="${1:-$ROOT/build}"
seconds="${2:-60}"
[ -x "$build/sorabi" ] || build_tree "$build" -DSORABI_TESTS=OFF

source "$here/../session.sh"
start_private_display
start_null_sink

# Ten minutes of a tone over pink noise, 192 kbit/s: longer than any run.
ffmpeg -v error -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=600" \
    -f lavfi -i "anoisesrc=d=600:c=pink:r=44100:a=0.1" \
    -filter_complex "[0][1]amerge=inputs=2" -ac 2 -c:a libmp3lame -b:a 192k \
    -metadata title="Bench tone" -metadata artist="Sorabi" "$work/in.mp3"

ticks=$(getconf CLK_TCK)
cpu_ticks() { # utime + stime of a process and its waited-for children
    awk '{print $14 + $15 + $16 + $17}' "/proc/$1/stat"
}
status_kb() { awk -v k="$2:" '$1 == k {print $2}' "/proc/$1/status"; }

# measure NAME OUTPUT HOME-SETUP COMMAND...: prints one table row.
measure() {
    local name="$1" output="$2" setup="$3"
    shift 3
    local home="$work/home-$name-$output"
    mkdir -p "$home/.config" "$home/.local/share" "$home/.cache" "$home/run"
    chmod 700 "$home/run"
    (
        export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share"
        export XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/run"
        export PULSE_SERVER="$pulse_server" SORABI_AUDIO_OUTPUT="$output"
        unset DBUS_SESSION_BUS_ADDRESS
        "$setup" "$home"
        "$@" >"$home/log" 2>&1 &
        local pid=$!
        sleep 5
        local c0 c1
        c0=$(cpu_ticks "$pid")
        sleep "$seconds"
        c1=$(cpu_ticks "$pid")
        local rss hwm
        rss=$(status_kb "$pid" VmRSS)
        hwm=$(status_kb "$pid" VmHWM)
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        printf '%s|%s|%.2f|%d|%d\n' "$name" "$output" \
            "$(echo "($c1 - $c0) / $ticks * 60 / $seconds" | bc -l)" $((rss / 1024)) $((hwm / 1024))
    )
}

setup_sorabi() { # a configured second start: the first-run defaults are written by a first run
    SORABI_AUDIO_OUTPUT=null timeout 6 "$build/sorabi" >/dev/null 2>&1 || true
}
setup_qmmp_null() {
    mkdir -p "$1/.config/qmmp"
    printf '[Output]\ncurrent_plugin=null\n' >"$1/.config/qmmp/qmmprc"
}
setup_none() { :; }

{
    measure sorabi null setup_sorabi "$build/sorabi" "$work/in.mp3"
    measure qmmp null setup_qmmp_null qmmp "$work/in.mp3"
    measure sorabi pulse setup_sorabi "$build/sorabi" "$work/in.mp3"
    measure qmmp pulse setup_none qmmp "$work/in.mp3"
    measure audacious pulse setup_none audacious "$work/in.mp3"
    measure mpv pulse setup_none mpv --no-video --no-config --ao=pulse "$work/in.mp3"
    measure sorabi-at-rest pulse setup_sorabi "$build/sorabi"
} | tee "$work/rows"

echo
echo "| Program | Output | CPU s per minute | RSS MiB (end) | Peak RSS MiB |"
echo "|---|---|---:|---:|---:|"
awk -F'|' '{printf "| %s | %s | %s | %s | %s |\n", $1, $2, $3, $4, $5}' "$work/rows"
