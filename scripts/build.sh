#!/usr/bin/env bash
# Configures and builds one build folder without chatter: nothing at all when everything is up
# to date, one progress line while something is built, and the messages of the failing step
# when it fails.
# usage: scripts/build.sh BUILD_DIR JOBS [CMAKE_OPTION...] [-- TARGET...]
set -uo pipefail
cd "$(dirname "$0")/.."
dir=$1 jobs=$2
shift 2
options=() targets=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do options+=("$1"); shift; done
[ $# -gt 0 ] && shift
for t in "$@"; do targets+=(--target "$t"); done

# A build started from make would otherwise join make's job server, print its directory
# messages and colour its lines as if they went to the terminal.
unset MAKEFLAGS MFLAGS MAKELEVEL MAKE_TERMOUT MAKE_TERMERR

log=$(mktemp)
trap 'rm -f "$log"' EXIT

if ! cmake -S . -B "$dir" "${options[@]}" >"$log" 2>&1; then
  cat "$log" >&2
  echo "configuring $dir failed" >&2
  exit 1
fi

tty=0
[ -t 1 ] && tty=1
cmake --build "$dir" -j "$jobs" "${targets[@]}" 2>&1 | tee "$log" | {
  shown=0
  while IFS= read -r line; do
    line=${line//$'\e'\[[0-9;]m/}
    line=${line//$'\e'\[[0-9;][0-9;]m/}
    if [[ $line =~ ^\[\ *([0-9]+)%\]\ (Building|Linking) ]]; then
      if [ $tty = 1 ]; then
        printf '\rbuilding %s: %3s%%' "$dir" "${BASH_REMATCH[1]}"
      elif [ $shown = 0 ]; then
        echo "building $dir ..."
      fi
      shown=1
    fi
  done
  if [ $shown = 1 ] && [ $tty = 1 ]; then printf '\n'; fi
}
status=${PIPESTATUS[0]}
if [ "$status" -ne 0 ]; then
  # Everything but the progress lines: the compiler's and the linker's messages.
  grep -Ev '^\[ *[0-9]+%\] (Building|Linking|Built target|Generating|Automatic)|^Scanning dependencies|^Consolidate compiler|(Entering|Leaving) directory' "$log" >&2
  echo "building $dir failed" >&2
  exit "$status"
fi
