#!/usr/bin/env bash
# Reading the tags of 5,000 MP3 files: ours against mutagen's mid3v2 (the library behind Quod
# Libet and MusicBrainz Picard) listing the same files in one process, and ffprobe, which
# reads one file per process (timed on 250 files and scaled).
#   bench/tags/run.sh BUILD_DIR     (configured with -DSORABI_BENCH=ON; builds tags_bench)
set -euo pipefail
BUILD="${1:-build-bench}"
cmake --build "$BUILD" --target tags_bench >/dev/null
BENCH="$BUILD/bench/tags_bench"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
QT_QPA_PLATFORM=offscreen "$BENCH" make "$WORK/music"

seconds() { # wall-clock seconds of a command, best of three
    local best=999999 t start end
    for _ in 1 2 3; do
        start=$(date +%s.%N)
        "$@" >/dev/null 2>&1
        end=$(date +%s.%N)
        t=$(echo "$end - $start" | bc -l)
        best=$(echo "if ($t < $best) $t else $best" | bc -l)
    done
    printf '%.3f' "$best"
}

SORABI_TAG_BENCH_DIR="$WORK/music" QT_QPA_PLATFORM=offscreen "$BENCH" \
    --benchmark_repetitions=3 --benchmark_report_aggregates_only=true | tee "$WORK/ours.txt"
ours=$(awk '/BM_ReadTags\/real_time_median/ {print $2 / 1000}' "$WORK/ours.txt")
titles=$(awk '/BM_TitleAndLength\/real_time_median/ {print $2 / 1000}' "$WORK/ours.txt")

mutagen=$(seconds mid3v2 -l "$WORK"/music/*.mp3)
probe() { for f in $(ls "$WORK"/music/*.mp3 | head -250); do
    ffprobe -v error -show_entries format_tags -of compact "$f"; done; }
ffprobe250=$(seconds probe)
ffprobe=$(echo "$ffprobe250 * 20" | bc -l)

echo
echo "read the tags of 5,000 MP3 files (s)"
echo "  sorabi tags                $ours"
echo "  sorabi title + length      $titles"
echo "  mid3v2 -l (mutagen)        $mutagen   ratio sorabi/mutagen $(echo "scale=3; $ours / $mutagen" | bc -l)"
printf '  ffprobe per file (x20)     %.2f   ratio sorabi/ffprobe %s\n' "$ffprobe" \
    "$(echo "scale=4; $ours / $ffprobe" | bc -l)"
