#!/usr/bin/env bash
# The soak run: hours of scripted play in the headless runner of the sanitizer build (ASan and
# UBSan) against the game server of the same build misbehaving at random, then a check that the
# save the run left loads. Prints the figures and exits non-zero when a sanitizer reported,
# the play or the load check failed, or the game's memory grew.
#
# usage: scripts/soak.sh BUILD_DIR JOBS [HOURS]
#   HOURS   simulated hours of play (default 1; 24 is the full run)
# environment:
#   SOAK_CHAOS         share of the server's requests answered with a fault (default 0.2)
#   SOAK_SEED          the seed of the server's faults and of the game's draws (default 1)
#   SOAK_SPARED        requests answered as usual before the faults start (default 8: the
#                      login's, so that the server check turns the uploads on)
#   SOAK_SERVER_WRAPPER  a command the server runs under (heaptrack -o FILE, say)
#   SOAK_SANITIZE      0: play the regular build of BUILD_DIR instead (memory without the
#                      sanitizers' own)
#   SOAK_MAX_GROWTH_MB how far the resident size may rise from the first tenth of the run to
#                      its end (default 16)
set -uo pipefail
cd "$(dirname "$0")/.."
build=$1 jobs=$2 hours=${3:-1}
chaos=${SOAK_CHAOS:-0.2} seed=${SOAK_SEED:-1} spared=${SOAK_SPARED:-8} maxGrowth=${SOAK_MAX_GROWTH_MB:-16}
sanitize=${SOAK_SANITIZE:-1}
if ! [[ $hours =~ ^[0-9]+([.][0-9]+)?$ ]]; then
  echo "soak: HOURS must be a number of hours, got '$hours'" >&2
  exit 2
fi

if [ "$sanitize" = 1 ]; then
  ./scripts/build.sh "$build" "$jobs" -DCMAKE_BUILD_TYPE=Debug -DIDLERPG_SANITIZE=ON -DIDLERPG_BENCH=OFF \
    -DIDLERPG_WERROR=ON -- idlerpg idlerpg-server || exit 1
else
  ./scripts/build.sh "$build" "$jobs" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DIDLERPG_WERROR=ON \
    -- idlerpg idlerpg-server || exit 1
fi

work=$build/soak
rm -rf "$work"
mkdir -p "$work/save" "$work/server" "$work/check"
work=$(cd "$work" && pwd)
game=$build/bin/idlerpg server=$build/bin/idlerpg-server
# A small quarantine keeps the resident size a measure of the game's own memory (the default
# quarantine fills up over the first hours and would read as growth); leaks are reported at exit.
export ASAN_OPTIONS=detect_leaks=1:quarantine_size_mb=16:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1

# The script: the start, a ten-minute round of play as often as the hours take, the end.
rounds=$(awk -v h="$hours" 'BEGIN { r = int(h * 6 + 0.999); print r < 1 ? 1 : r }')
cp tests/fixtures/saves/dungeon.json "$work/soak_start.json"
{
  cat tests/soak/start.txt
  for _ in $(seq "$rounds"); do cat tests/soak/round.txt; done
  cat tests/soak/finish.txt
} >"$work/soak.txt"

spid=""
stop_server() {
  if [ -n "$spid" ]; then
    kill "$spid" 2>/dev/null
    wait "$spid" 2>/dev/null
    spid=""
  fi
}
trap stop_server EXIT
${SOAK_SERVER_WRAPPER:-} "$server" --port 0 --data-dir "$work/server" --set "server.chaos.rate=$chaos" --set "server.chaos.seed=$seed" \
  --set "server.chaos.after=$spared" >"$work/server.out" 2>"$work/server.log" &
spid=$!
port=""
for _ in $(seq 400); do
  port=$(sed -n 's|.*listening on http://127.0.0.1:\([0-9][0-9]*\).*|\1|p' "$work/server.out")
  [ -n "$port" ] && break
  sleep 0.05
done
if [ -z "$port" ]; then
  echo "soak: the game server did not start" >&2
  cat "$work/server.log" >&2
  exit 1
fi
url="http://127.0.0.1:$port"

# Resident and peak size of a process, sampled every second: seconds, VmRSS and VmHWM in KiB.
sample() {
  local pid=$1 out=$2 start=$SECONDS
  while kill -0 "$pid" 2>/dev/null; do
    awk -v t=$((SECONDS - start)) '/^VmRSS/ {r=$2} /^VmHWM/ {h=$2} END {if (r) print t, r, h}' \
      "/proc/$pid/status" 2>/dev/null >>"$out"
    sleep 1
  done
}

echo "soak: $rounds rounds (~$hours h of play) against $url, faults on $chaos of requests (seed $seed)"
started=$SECONDS
"$game" --headless --seed "$seed" --save-dir "$work/save" --set "timeHost=$url" --set "gameServer.host=$url" \
  --set "tracking.serviceAddr=$url" --script "$work/soak.txt" >"$work/game.out" 2>"$work/game.err" &
gpid=$!
sample "$gpid" "$work/game_memory.txt" &
sample "$spid" "$work/server_memory.txt" &
wait "$gpid"
rc=$?
wall=$((SECONDS - started))
stop_server

gameSeconds=$(sed -n 's/.*script: ended after \([0-9]*\) s of game time.*/\1/p' "$work/save/idlerpg.log" 2>/dev/null | head -n 1)
tries=$(sed -n 's/.*s of game time; \([0-9]*\) try steps failed.*/\1/p' "$work/save/idlerpg.log" 2>/dev/null | head -n 1)
# The save the run left, loaded by a fresh start without the server.
"$game" --headless --seed 1 --save-dir "$work/save" --script tests/soak/check.txt \
  >"$work/check.out" 2>"$work/check.err"
checkRc=$?

reports() { grep -Ec 'ERROR: (Address|Leak)Sanitizer|runtime error:|SUMMARY: [A-Za-z]*Sanitizer' "$@" | awk -F: '{s += $NF} END {print s + 0}'; }
gameReports=$(reports "$work/game.err" "$work/check.err")
serverReports=$(reports "$work/server.log")
# Memory: the largest resident size in the first tenth of the run (after the start-up), the
# last one, and the peak.
memory() {
  awk -v f="$1" '{t[NR]=$1; r[NR]=$2; h=$3} END {
    if (NR == 0) { print "none"; exit }
    n = int(NR / 10); if (n < 1) n = 1; s = 0
    for (i = 1; i <= n; i++) if (r[i] > s) s = r[i]
    printf "%.1f %.1f %.1f\n", s / 1024, r[NR] / 1024, h / 1024 }' "$1"
}
read -r gStart gEnd gPeak <<<"$(memory "$work/game_memory.txt")"
read -r sStart sEnd sPeak <<<"$(memory "$work/server_memory.txt")"
requests=$(grep -Ec '^(GET|POST) ' "$work/server.log")
faults=$(grep -Eo ' chaos [a-z-]+' "$work/server.log" | sort | uniq -c | awk '{printf "%s%s %s", sep, $3, $1; sep=", "}')

echo "soak: game time $(awk -v s="${gameSeconds:-0}" 'BEGIN {printf "%.2f", s / 3600}') h in ${wall} s of wall time (play exit $rc, ${tries:-?} try steps skipped)"
echo "soak: game memory MiB: resident ${gStart} early, ${gEnd} at the end, peak ${gPeak}"
echo "soak: server memory MiB: resident ${sStart} early, ${sEnd} at the end, peak ${sPeak}"
echo "soak: server requests $requests, faults drawn: ${faults:-none}"
echo "soak: sanitizer reports: game $gameReports, server $serverReports; save load check exit $checkRc"

status=0
if [ "$rc" -ne 0 ]; then
  echo "soak: FAILED: the play ended with $rc"
  tail -n 40 "$work/game.err" >&2
  status=1
fi
if [ "$gameReports" -ne 0 ] || [ "$serverReports" -ne 0 ]; then
  echo "soak: FAILED: sanitizer reports (see $work/game.err, $work/server.log)"
  grep -E -A 12 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$work/game.err" "$work/server.log" | head -n 60 >&2
  status=1
fi
if [ "$checkRc" -ne 0 ]; then
  echo "soak: FAILED: the save did not load"
  cat "$work/check.err" >&2
  status=1
fi
grew() { [ "$1" != "none" ] && awk -v a="$1" -v b="$2" -v m="$maxGrowth" 'BEGIN {exit !(b - a > m)}'; }
if grew "$gStart" "$gEnd"; then
  echo "soak: FAILED: the game's resident size grew from $gStart to $gEnd MiB (more than $maxGrowth)"
  status=1
fi
# The server's resident size follows the allocator's per-thread arenas, which keep what the
# faults' large replies took (docs/RELIABILITY.md): reported, not failed.
if grew "$sStart" "$sEnd"; then
  echo "soak: warning: the server's resident size grew from $sStart to $sEnd MiB (more than $maxGrowth)"
fi
[ "$status" -eq 0 ] && echo "soak: passed (files in $work)"
exit "$status"
