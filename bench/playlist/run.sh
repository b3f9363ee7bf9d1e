#!/usr/bin/env bash
# A folder of 10,000 MP3 files (10 sub-folders) handed to a running player, side by side:
#   Sorabi:    `sorabi DIR` as a second start; it returns once the running player has
#              searched the folder, filled its list and started the first entry.
#   Audacious: `audtool playlist-addurl DIR`, then `audtool playlist-length` polled every
#              10 ms until it reads 10000 (titles are read later by both programs).
# Best of five, warm file cache, both headless under a private Xvfb and private homes.
#   bench/playlist/run.sh BUILD_DIR   (configured with -DSORABI_BENCH=ON)
# Then the Google Benchmark figures of playlist_bench.
set -euo pipefail
BUILD="$(realpath "${1:-build-bench}")"
cmake --build "$BUILD" --target playlist_bench sorabi >/dev/null
WORK="$(mktemp -d)"
XVFB_PID=""
cleanup() {
    [ -n "${SORABI_PID:-}" ] && kill "$SORABI_PID" 2>/dev/null || true
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT
DIR="$WORK/music"
"$BUILD/bench/playlist_bench" --make-folder "$DIR" 10000

export DISPLAY=:97
Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
XVFB_PID=$!
sleep 1

now() { date +%s.%N; }
best() { # best of the given seconds
    printf '%s\n' "$@" | sort -g | head -1
}

# Sorabi with a private home; the enqueue start writes the store, so no first-run dialog.
mkdir -p "$WORK/s/config" "$WORK/s/data" "$WORK/s/runtime"
chmod 700 "$WORK/s/runtime"
export XDG_CONFIG_HOME="$WORK/s/config" XDG_DATA_HOME="$WORK/s/data" \
    XDG_RUNTIME_DIR="$WORK/s/runtime" SORABI_AUDIO_OUTPUT=null
"$BUILD/sorabi" --enqueue /nonexistent.mp3 >/dev/null 2>&1 &
SORABI_PID=$!
until "$BUILD/sorabi" --shell-command /ready >/dev/null 2>&1; do sleep 0.1; done
times=()
for _ in 1 2 3 4 5 6; do
    start=$(now)
    "$BUILD/sorabi" "$DIR"
    end=$(now)
    times+=("$(echo "$end - $start" | bc -l)")
done
ours=$(best "${times[@]:1}")
kill "$SORABI_PID"
wait "$SORABI_PID" 2>/dev/null || true
SORABI_PID=""

# Audacious with a private home on its own session bus.
mkdir -p "$WORK/a/config" "$WORK/a/data"
theirs=$(XDG_CONFIG_HOME="$WORK/a/config" XDG_DATA_HOME="$WORK/a/data" \
    dbus-run-session -- bash -c '
    audacious -H >/dev/null 2>&1 &
    until audtool version >/dev/null 2>&1; do sleep 0.1; done
    for i in 1 2 3 4 5 6; do
        audtool playlist-clear
        start=$(date +%s.%N)
        audtool playlist-addurl "'"$DIR"'"
        until [ "$(audtool playlist-length 2>/dev/null)" = 10000 ]; do sleep 0.01; done
        end=$(date +%s.%N)
        [ "$i" -gt 1 ] && echo "$end - $start" | bc -l
    done | sort -g | head -1
    audtool shutdown >/dev/null 2>&1 || true')

printf 'add a folder of 10,000 files (best of 5, s)\n'
printf '  sorabi     %.3f\n' "$ours"
printf '  audacious  %.3f   ratio sorabi/audacious %.2f\n' "$theirs" \
    "$(echo "$ours / $theirs" | bc -l)"

"$BUILD/bench/playlist_bench"
