#!/usr/bin/env bash
# Runs a command with the game server on 127.0.0.1:PORT. When no game server answers there, it
# is started in the background (its log in server.log of its data folder) and stopped when the
# command ends; a server that was already running is left alone.
# usage: scripts/with_server.sh SERVER_BIN PORT DATA_DIR COMMAND [ARGS...]   (DATA_DIR may be "")
set -uo pipefail
server=$1 port=$2 data=$3
shift 3
pid=""
stop() {
  if [ -n "$pid" ]; then
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    pid=""
  fi
}
trap stop EXIT
trap 'stop; exit 130' INT TERM

if ! "$server" --probe --port "$port"; then
  folder=${data:-${XDG_DATA_HOME:-$HOME/.local/share}/idlerpg-server}
  mkdir -p "$folder"
  "$server" --port "$port" --data-dir "$folder" >>"$folder/server.log" 2>&1 &
  pid=$!
  for _ in $(seq 100); do
    "$server" --probe --port "$port" && break
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "the game server did not start (see $folder/server.log); playing without it" >&2
      pid=""
      break
    fi
    sleep 0.05
  done
fi
"$@"
