#!/usr/bin/env bash
# Starts a program, waits until one of its windows is mapped, then ends it.
# Usage: first-window.sh PROGRAM [ARGS...]
"$@" >>"${FIRST_WINDOW_LOG:-/dev/null}" 2>&1 &
pid=$!
until xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; do
    kill -0 "$pid" 2>/dev/null || exit 1
    sleep 0.02
done
kill "$pid"
wait "$pid" 2>/dev/null
exit 0
