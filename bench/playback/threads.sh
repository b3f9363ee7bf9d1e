#!/usr/bin/env bash
# CPU seconds per minute of each thread of a running process, over SECONDS (default 20):
#   bench/playback/threads.sh PID [SECONDS]
# Reads utime + stime of /proc/PID/task/*/stat before and after; threads by name.
set -euo pipefail
pid="$1"
seconds="${2:-20}"
ticks=$(getconf CLK_TCK)
snap() {
    for t in /proc/"$pid"/task/*; do
        # The name is in parentheses and may hold spaces: take the fields after the last ')'.
        awk -v tid="${t##*/}" '{
            line = $0; name = line; sub(/^[^(]*\(/, "", name); sub(/\).*$/, "", name)
            rest = substr(line, index(line, ") ") + 2); split(rest, f, " ")
            gsub(/ /, "_", name); print tid, name, f[12] + f[13]
        }' "$t/stat" 2>/dev/null || true
    done
}
before="$(snap)"
sleep "$seconds"
after="$(snap)"
join <(sort <<<"$before") <(sort <<<"$after") |
    awk -v s="$seconds" -v hz="$ticks" '{ d = ($5 - $3) / hz * 60 / s; total += d
        printf "%-8s %-20s %6.3f\n", $1, $2, d } END { printf "%-29s %6.3f\n", "total s/min", total }' |
    sort -k3 -nr
