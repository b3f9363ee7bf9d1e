#!/usr/bin/env bash
# A 100,000-entry playlist opened with its window shown, then scrolled from top to bottom,
# Sorabi against Audacious, each in a private home under a private Xvfb:
#   Sorabi:    the list is the saved list it loads at start; the settings show the playlist
#              window with ROWS rows in view.
#   Audacious: `audacious -e LIST.m3u` (added, not played) with its default GTK window, the
#              playlist in it, sized 600 pixels wide and as tall as Sorabi's playlist window,
#              on a private session bus so audtool can ask it.
# Figures per program:
#   window   start until its playlist window is mapped (xdotool, polled every 20 ms)
#   answers  start until it answers a request with the whole list in it (Sorabi: a
#            `--shell-command` hand-off; Audacious: `audtool playlist-length` = COUNT)
#   busy     start until it stops using CPU (Audacious reads every entry's tags after loading)
#   scroll   presses of Page Down (xdotool, 5 ms apart) on the focused list, from the top
#            until the last page: wall time until the program is idle again and CPU seconds, each per page;
#            then End, then RSS at the bottom
#   RSS      VmRSS once loaded and idle, after scrolling, and the peak (VmHWM)
#   bench/playlist/window.sh BUILD_DIR [COUNT] [ROWS]     (BUILD_DIR with -DSORABI_BENCH=ON)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../../scripts/common.sh"
install_missing "${BENCH_PACKAGES[@]}"
BUILD="$(realpath "${1:-build-bench}")"
COUNT="${2:-100000}"
ROWS="${3:-50}"
PAGES=$(((COUNT + ROWS - 2) / (ROWS - 1))) # Page Down moves by the rows in view less one
# Audacious 4.2's GTK list shows 27 rows in a window of that height; its Page Down moves 26.
AUDACIOUS_PAGES=$(((COUNT + 25) / 26))
cmake --build "$BUILD" --target sorabi playlist_window_setup >/dev/null

source "$here/../session.sh"
start_private_display

s="$work/sorabi"
mkdir -p "$s/config" "$s/data" "$s/runtime" && chmod 700 "$s/runtime"
"$BUILD/bench/playlist_window_setup" "$work/music" "$COUNT" \
    "$s/config/Tonebay/Sorabi/settings.db" "$s/data/Tonebay/Sorabi/Data/PlayList/PlayList.SRl" \
    "$work/list.m3u" "$ROWS"

ticks=$(getconf CLK_TCK)
now() { date +%s.%N; }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
mib() { awk -v k="$2:" '$1 == k {printf "%.0f", $2 / 1024}' "/proc/$1/status"; }
since() { echo "$(now) - $1" | bc -l; }
# Until the process used at most 3 % of a core over the last second (a player may keep a
# display timer running), or the limit in s; prints when it last used more.
wait_idle() {
    local pid=$1 limit=$2 at start c
    local -a ring
    start=$(now)
    at=$start
    ring=("$(cpu_ticks "$pid")")
    while (($(echo "$(since "$start") < $limit" | bc -l))); do
        sleep 0.25
        c=$(cpu_ticks "$pid")
        ring+=("$c")
        [ ${#ring[@]} -gt 5 ] && ring=("${ring[@]:1}")
        if [ $((c - ring[0])) -gt $((ticks * 3 / 100)) ]; then
            at=$(now)
        elif [ ${#ring[@]} -eq 5 ]; then
            break
        fi
    done
    echo "$at"
}
# CPU use in % of a core over 5 s.
idle_cpu() {
    local c0 c1
    c0=$(cpu_ticks "$1")
    sleep 5
    c1=$(cpu_ticks "$1")
    echo "($c1 - $c0) * 100 / $ticks / 5" | bc -l
}
visible() { xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -1; }

# scroll PID WINDOW X Y PAGES: focuses the list at (X, Y) of the window and pages down to the
# end.
scroll() {
    local pid=$1 win=$2 x=$3 y=$4 PAGES=$5 t0 c0 t1 c1
    xdotool mousemove --window "$win" "$x" "$y" click 1
    wait_idle "$pid" 30 >/dev/null
    t0=$(now)
    c0=$(cpu_ticks "$pid")
    xdotool key --delay 5 --repeat "$PAGES" Next
    t1=$(wait_idle "$pid" 600)
    c1=$(cpu_ticks "$pid")
    xdotool key End
    wait_idle "$pid" 60 >/dev/null
    printf '%.2f|%.2f|%.3f|%.3f' "$(echo "($t1 - $t0) * 1000 / $PAGES" | bc -l)" \
        "$(echo "($c1 - $c0) * 1000 / $ticks / $PAGES" | bc -l)" \
        "$(echo "$t1 - $t0" | bc -l)" "$(echo "($c1 - $c0) / $ticks" | bc -l)"
}

# --- Sorabi
(
    export XDG_CONFIG_HOME="$s/config" XDG_DATA_HOME="$s/data" XDG_RUNTIME_DIR="$s/runtime"
    export SORABI_AUDIO_OUTPUT=null
    unset DBUS_SESSION_BUS_ADDRESS
    start=$(now)
    "$BUILD/sorabi" >"$s/log" 2>&1 &
    pid=$!
    until win=$(xdotool search --onlyvisible --name '^Sorabi-PlayList$' 2>/dev/null | head -1) &&
        [ -n "$win" ]; do sleep 0.02; done
    t_window=$(since "$start")
    until "$BUILD/sorabi" --shell-command /ready >/dev/null 2>&1; do sleep 0.02; done
    t_answer=$(since "$start")
    t_busy=$(echo "$(wait_idle "$pid" 300) - $start" | bc -l)
    rss_loaded=$(mib "$pid" VmRSS)
    idle=$(idle_cpu "$pid")
    row=$(scroll "$pid" "$win" 80 32 "$PAGES")
    [ -n "${SHOTS:-}" ] && import -window root "$SHOTS/bench-sorabi-bottom.png"
    echo "sorabi|$t_window|$t_answer|$t_busy|$rss_loaded|$idle|$row|$(mib "$pid" VmRSS)|$(mib "$pid" VmHWM)"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
) | tee "$work/rows"

# --- Audacious
a="$work/audacious"
mkdir -p "$a/config" "$a/data" "$a/cache" "$a/runtime" && chmod 700 "$a/runtime"
HOME="$a" XDG_CONFIG_HOME="$a/config" XDG_DATA_HOME="$a/data" XDG_CACHE_HOME="$a/cache" \
    XDG_RUNTIME_DIR="$a/runtime" COUNT=$COUNT work="$work" \
    dbus-run-session -- bash -c "$(declare -f now cpu_ticks mib since wait_idle idle_cpu scroll)"'
    ticks='"$ticks"'
    start=$(now)
    audacious -e "$work/list.m3u" >"$work/audacious.log" 2>&1 & # enqueued, not played
    pid=$!
    until win=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1) &&
        [ -n "$win" ]; do sleep 0.02; done
    t_window=$(since "$start")
    xdotool windowsize "$win" 600 '"$((23 + ROWS * 18 + 39))"' # as tall as Sorabi'"'"'s window
    until [ "$(audtool playlist-length 2>/dev/null)" = "$COUNT" ]; do sleep 0.02; done
    t_answer=$(since "$start")
    t_busy=$(echo "$(wait_idle "$pid" 600) - $start" | bc -l)
    rss_loaded=$(mib "$pid" VmRSS)
    idle=$(idle_cpu "$pid")
    eval "$(xdotool getwindowgeometry --shell "$win")"
    row=$(scroll "$pid" "$win" $((WIDTH / 2)) $((HEIGHT / 2)) '"$AUDACIOUS_PAGES"')
    [ -n "${SHOTS:-}" ] && import -window root "$SHOTS/bench-audacious-bottom.png"
    echo "audacious|$t_window|$t_answer|$t_busy|$rss_loaded|$idle|$row|$(mib "$pid" VmRSS)|$(mib "$pid" VmHWM)"
    audtool shutdown >/dev/null 2>&1 || kill "$pid"
    wait "$pid" 2>/dev/null || true' | tee -a "$work/rows"

echo
echo "$COUNT entries; Sorabi shows $ROWS rows, $PAGES presses of Page Down; Audacious" \
    "$AUDACIOUS_PAGES presses"
echo "| Program | Window s | Answers s | Busy until s | RSS loaded MiB | Idle CPU % | ms per page (wall) | CPU ms per page | Scroll wall s | Scroll CPU s | RSS at bottom MiB | Peak RSS MiB |"
echo "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
awk -F'|' '{printf "| %s | %.2f | %.2f | %.2f | %s | %.1f | %s | %s | %s | %s | %s | %s |\n", $1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12}' \
    "$work/rows"
