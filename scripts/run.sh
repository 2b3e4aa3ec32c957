#!/usr/bin/env bash
# The main job: builds gamehost and the sample game server when needed, starts the server on a free
# loopback port, and runs gamehost with the sample package against it (consent given, no debugger
# wait). The output shows the start-up log lines and the RPC exchange, then the server's log.
#
#   bash scripts/run.sh [extra gamehost options]
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${BUILD_DIR:-$ROOT/build/main}"
GEN=(); command -v ninja >/dev/null && GEN=(-G Ninja)

STANDINS="$BUILD/examples/standins/gamehost-standins.jar"  # the phone's Java side, for the SDK bridge
if [[ ! -x "$BUILD/app/gamehost" || ! -x "$BUILD/examples/gameserver/gamehost_gameserver" || ! -f "$STANDINS" ]]; then
  cmake -S "$ROOT" -B "$BUILD" "${GEN[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$BUILD" --target gamehost gamehost_gameserver gh_standins_jar -j "${JOBS:-$(nproc)}"
fi

WORK="$(mktemp -d)"
SERVER_PID=""
cleanup() {
  [[ -n "$SERVER_PID" ]] && kill "$SERVER_PID" 2>/dev/null && wait "$SERVER_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

# The server prints its port alone on the first line, then one log line per message and event.
"$BUILD/examples/gameserver/gamehost_gameserver" --port 0 --key 77 --table "$ROOT/examples/gameserver/rpc_table.json" \
  --log "$WORK/server.log" >"$WORK/server.out" &
SERVER_PID=$!
for _ in $(seq 1 100); do [[ -s "$WORK/server.out" ]] && break; sleep 0.05; done
PORT="$(head -n 1 "$WORK/server.out")"
[[ "$PORT" =~ ^[0-9]+$ ]] || { echo "run.sh: the game server did not start" >&2; exit 1; }

# The package as a folder, its build configuration pointing at this server.
cp -r "$ROOT/examples/package" "$WORK/package"
sed -i "s/127\.0\.0\.1:40123/127.0.0.1:$PORT/" "$WORK/package/res/AppConfig.json"
# A fresh data folder: the sample's update script writes the resource version file itself.
mkdir -p "$WORK/data"

echo "== gamehost (game server on 127.0.0.1:$PORT)"
status=0
"$BUILD/app/gamehost" --package "$WORK/package" --data "$WORK/data" --consent accept --debug-wait off --classpath "$STANDINS" \
  --seconds 30 "$@" || status=$?
echo "== game server log"
cat "$WORK/server.log" 2>/dev/null || true
exit "$status"
