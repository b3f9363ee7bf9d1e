#!/usr/bin/env bash
# Start-up to the first mapped window under Xvfb: Sorabi against Qmmp and Audacious, side by
# side.
# Usage: bench/startup/run.sh [BUILD_DIR]   (default: build)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../../scripts/common.sh"
install_missing "${BENCH_PACKAGES[@]}"
build="${1:-$ROOT/build}"
[ -x "$build/sorabi" ] || build_tree "$build" -DSORABI_TESTS=OFF

work="$(mktemp -d)"
trap 'kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" &>/dev/null &
xvfb=$!
until [ -s "$work/display" ]; do sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
# Both programs start from a configured state in a private home, as on a user's second start.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export SORABI_AUDIO_OUTPUT=null
xdpyinfo >/dev/null || { echo "no X server on $DISPLAY"; exit 1; }
"$build/sorabi" & sleep 4; kill $!; wait $! 2>/dev/null || true

hyperfine ${HYPERFINE_ARGS:-} --warmup 3 --runs 20 --export-markdown "$work/result.md" \
    -n sorabi "$here/first-window.sh $build/sorabi" \
    -n qmmp "$here/first-window.sh qmmp" \
    -n audacious "$here/first-window.sh audacious"
cat "$work/result.md"
