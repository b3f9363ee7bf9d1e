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

source "$here/../session.sh"
start_private_display
xdpyinfo >/dev/null || { echo "no X server on $DISPLAY"; exit 1; }
# Both programs start from a configured state in a private home, as on a user's second start.
use_configured_home "$build/sorabi"

hyperfine ${HYPERFINE_ARGS:-} --warmup 3 --runs 20 --export-markdown "$work/result.md" \
    -n sorabi "$here/first-window.sh $build/sorabi" \
    -n qmmp "$here/first-window.sh qmmp" \
    -n audacious "$here/first-window.sh audacious"
cat "$work/result.md"
