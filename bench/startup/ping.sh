#!/usr/bin/env bash
# Start-up to the first mapped window with the update server set to an address that accepts
# and never answers, against the same start with no server (the default). The usage ping and
# the update check go out only after the window shows, so the two should be alike.
# Usage: bench/startup/ping.sh [BUILD_DIR]   (default: build)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../../scripts/common.sh"
install_missing "${BENCH_PACKAGES[@]}"
build="${1:-$ROOT/build}"
[ -x "$build/sorabi" ] || build_tree "$build" -DSORABI_TESTS=OFF

source "$here/../session.sh"
start_private_display
use_configured_home "$build/sorabi"

# A server that takes connections and never says a word.
python3 -c 'import socket,sys
s=socket.socket(); s.bind(("127.0.0.1",0)); s.listen(64); print(s.getsockname()[1],flush=True)
c=[]
while True: c.append(s.accept()); print("accepted",file=sys.stderr,flush=True)' \
    >"$work/port" 2>"$work/accepted" &
pids+=($!)
until [ -s "$work/port" ]; do sleep 0.1; done
db="$XDG_CONFIG_HOME/Tonebay/Sorabi/settings.db"
server_url() { # the value as the settings store keeps a string (type 4) under Option\Update
    sqlite3 "$db" "DELETE FROM reg_values WHERE folded = 'serverurl';
        INSERT INTO reg_values(key_id, name, folded, type, data)
        SELECT id, 'ServerURL', 'serverurl', 4, '$1' FROM reg_keys
        WHERE folded LIKE '%sorabi\\option\\update';"
}
server_url ''
hyperfine ${HYPERFINE_ARGS:-} --warmup 3 --runs 20 --export-markdown "$work/none.md" \
    -n "no server" "$here/first-window.sh $build/sorabi"
server_url "http://127.0.0.1:$(cat "$work/port")/"
hyperfine ${HYPERFINE_ARGS:-} --warmup 3 --runs 20 --export-markdown "$work/silent.md" \
    -n "silent server" "$here/first-window.sh $build/sorabi"
cat "$work/none.md" "$work/silent.md"
echo "connections the silent server took: $(wc -l <"$work/accepted")"
