#!/usr/bin/env bash
# Side-by-side timings of the audio engine against the programs a user would pick instead.
#   bench/audio/run.sh BUILD_DIR     (configured with -DSORABI_BENCH=ON; builds audio_bench)
# 1. MP3 -> WAV of a 10-minute file: ours, `ffmpeg -i in.mp3 out.wav`, `mpg123 -w`.
# 2. CPU used playing one minute to a null output (ours with the equalizer on and the
#    spectrum read 25 times a second) against `mpv --ao=null`.
set -euo pipefail
BUILD="${1:-build-bench}"
cmake --build "$BUILD" --target audio_bench >/dev/null
BENCH="$BUILD/bench/audio_bench"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

ffmpeg -v error -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=600" \
    -f lavfi -i "anoisesrc=d=600:c=pink:r=44100:a=0.1" \
    -filter_complex "[0][1]amerge=inputs=2" -ac 2 -c:a libmp3lame -b:a 192k "$WORK/in.mp3"

best() { # best of three wall-clock seconds of a command
    local best=999999 t
    for _ in 1 2 3; do
        local start end
        start=$(date +%s.%N)
        "$@" >/dev/null 2>&1
        end=$(date +%s.%N)
        t=$(echo "$end - $start" | bc -l)
        best=$(echo "if ($t < $best) $t else $best" | bc -l)
    done
    printf '%.2f' "$best"
}

ours=$(best "$BENCH" convert "$WORK/in.mp3" "$WORK/ours.wav")
ff=$(best ffmpeg -v error -y -i "$WORK/in.mp3" "$WORK/ffmpeg.wav")
echo "convert 10 min MP3 -> WAV (best of 3, s)"
echo "  sorabi  $ours"
echo "  ffmpeg  $ff   ratio sorabi/ffmpeg $(echo "scale=2; $ours / $ff" | bc -l)"
if command -v mpg123 >/dev/null; then
    m=$(best mpg123 -q -w "$WORK/mpg123.wav" "$WORK/in.mp3")
    echo "  mpg123  $m   ratio sorabi/mpg123 $(echo "scale=2; $ours / $m" | bc -l)"
fi

echo "play 60 s to a null output (CPU seconds)"
ourcpu=$("$BENCH" play "$WORK/in.mp3" 60 | awk '/cpu_seconds/ {print $2}')
echo "  sorabi (EQ on, FFT 25/s)  $ourcpu"
if command -v mpv >/dev/null; then
    TIMEFORMAT='%U %S'
    mpvcpu=$( { time mpv --no-config --really-quiet --ao=null --vo=null --length=60 \
        "$WORK/in.mp3" >/dev/null 2>&1; } 2>&1 | awk '{print $1 + $2}')
    echo "  mpv --ao=null             $mpvcpu   ratio sorabi/mpv $(echo "scale=2; $ourcpu / $mpvcpu" | bc -l)"
fi
