# Sourced by the bench scripts that run programs on a screen: a work folder, and on request a
# private Xvfb, a private PulseAudio daemon with a null sink and a private home where Sorabi
# has run once. Every process in `pids` ends and the folder goes when the script exits.
work="$(mktemp -d)"
pids=()
bench_cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    rm -rf "$work"
}
trap bench_cleanup EXIT

# An X server of its own; exports DISPLAY.
start_private_display() {
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" &>/dev/null &
    pids+=($!)
    until [ -s "$work/display" ]; do sleep 0.1; done
    export DISPLAY=":$(cat "$work/display")"
}

# A sound server of its own whose default sink plays into nothing; sets pulse_server to the
# address programs take in PULSE_SERVER.
start_null_sink() {
    mkdir -p "$work/pulse" && chmod 700 "$work/pulse"
    cat >"$work/pulse.pa" <<PA
load-module module-null-sink sink_name=bench rate=44100 channels=2
load-module module-native-protocol-unix auth-anonymous=1 socket=$work/pulse/native
set-default-sink bench
PA
    HOME="$work/pulse" XDG_RUNTIME_DIR="$work/pulse" PULSE_RUNTIME_PATH="$work/pulse" \
        pulseaudio -n --daemonize=no --exit-idle-time=-1 --disable-shm=yes --log-level=error \
        -F "$work/pulse.pa" &
    pids+=($!)
    until [ -S "$work/pulse/native" ]; do sleep 0.1; done
    pulse_server="unix:$work/pulse/native"
}

# Exports a private home in $work where SORABI ran once with the null output, so the next
# start is a configured second start, as a user's is.
use_configured_home() {
    local sorabi="$1"
    export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
    export XDG_DATA_HOME="$work/home/.local/share" XDG_RUNTIME_DIR="$work/run"
    mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
    export SORABI_AUDIO_OUTPUT=null
    "$sorabi" &
    sleep 4
    kill $!
    wait $! 2>/dev/null || true
}
