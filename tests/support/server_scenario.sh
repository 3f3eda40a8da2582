#!/usr/bin/env bash
# Plays a scenario against the game server process: the scripts PREFIX_1.txt, PREFIX_2.txt, ...
# are game sessions played in order with one save folder, and the server (one data folder) is
# started on a free port of 127.0.0.1 before each session and stopped after it.
#
# Lines of a script the driver reads (the game sees them as comments):
#   #! ARGS         arguments for the game, as for the other scenarios
#   #!server ARGS   arguments for the server of this session (--set server.timeOffset=3600)
#   #!output REGEX  a line of the session's standard output (a dump) must match REGEX
#   #!save NAME     the session plays on the save folder NAME of the work folder (default "save"),
#                   as another device would
#   #!config NAME VALUE  a row of the server's configuration table for this session (as an
#                   operator sets it with an SQLite client; the server reads it for every request)
#
# usage: server_scenario.sh SERVER_BIN GAME_BIN DATA_DIR WORK_DIR PREFIX
set -uo pipefail
server=$1 game=$2 data=$3 work=$4 prefix=$5
rm -rf "$work"
mkdir -p "$work/save" "$work/server"
pid=""
port=""
stop_server() {
  if [ -n "$pid" ]; then
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    pid=""
  fi
}
trap stop_server EXIT

start_server() {
  "$server" --data "$data" --port 0 --data-dir "$work/server" "$@" >"$work/server.out" 2>>"$work/server.log" &
  pid=$!
  for _ in $(seq 400); do
    port=$(sed -n 's|.*listening on http://127.0.0.1:\([0-9][0-9]*\).*|\1|p' "$work/server.out")
    [ -n "$port" ] && return 0
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  echo "the game server did not start"
  cat "$work/server.log"
  exit 1
}

n=1
while [ -f "${prefix}_$n.txt" ]; do
  script="${prefix}_$n.txt"
  read -r -a server_args <<<"$(sed -n 's/^#!server //p' "$script" | tr '\n' ' ')"
  read -r -a game_args <<<"$(sed -n 's/^#! //p' "$script" | tr '\n' ' ')"
  save=$(sed -n 's/^#!save \([A-Za-z0-9_-]*\).*/\1/p' "$script" | tail -n 1)
  save=${save:-save}
  mkdir -p "$work/$save"
  start_server "${server_args[@]}"
  while read -r name value; do
    python3 -c 'import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("UPDATE config SET value = ? WHERE name = ?", (sys.argv[3], sys.argv[2]))
db.commit()' "$work/server/server.sqlite3" "$name" "$value" || exit 1
  done < <(sed -n 's/^#!config //p' "$script")
  url="http://127.0.0.1:$port"
  "$game" --headless --data "$data" --save-dir "$work/$save" --set "timeHost=$url" --set "gameServer.host=$url" \
    --set "store.giftHost=$url" --set "tracking.serviceAddr=$url" "${game_args[@]}" --script "$script" >"$work/game_$n.out" 2>"$work/game_$n.err"
  rc=$?
  stop_server
  if [ "$rc" -ne 0 ]; then
    echo "session $n ($script) failed ($rc)"
    cat "$work/game_$n.out" "$work/game_$n.err"
    exit 1
  fi
  while IFS= read -r pattern; do
    if ! grep -Eq -- "$pattern" "$work/game_$n.out"; then
      echo "session $n ($script): no line of its output matches: $pattern"
      cat "$work/game_$n.out"
      exit 1
    fi
  done < <(sed -n 's/^#!output //p' "$script")
  n=$((n + 1))
done
if [ "$n" -eq 1 ]; then
  echo "no script ${prefix}_1.txt"
  exit 1
fi
echo "$((n - 1)) sessions passed"
