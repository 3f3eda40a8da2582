#!/usr/bin/env bash
# Opens the game's page in the desktop's browser once the game answers there; does nothing
# without a desktop or a browser opener. Meant to run in the background beside `make run`.
# usage: scripts/open_page.sh URL
url=$1
[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] || exit 0
opener=$(command -v xdg-open || command -v sensible-browser) || exit 0
for _ in $(seq 100); do
  if curl -fs -o /dev/null --max-time 1 "$url"; then
    "$opener" "$url" >/dev/null 2>&1 &
    exit 0
  fi
  sleep 0.2
done
