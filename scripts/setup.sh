#!/usr/bin/env bash
# Installs the Debian packages the game needs to build and test, only when some are missing, and
# playwright-core (npm) into tools/browser for the browser test.
set -euo pipefail
packages=(cmake g++ make nlohmann-json3-dev libcurl4-openssl-dev libssl-dev libgtest-dev
          libgmock-dev libbenchmark-dev libcpp-httplib-dev libsqlite3-dev pkg-config
          chromium fonts-wqy-microhei)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
# Node may come from another package source than Debian's; only its absence matters.
command -v npm >/dev/null || missing+=(nodejs npm)
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

browser="$(dirname "$0")/../tools/browser"
if [ ! -f "$browser/node_modules/playwright-core/package.json" ]; then
  echo "installing: playwright-core (npm, into tools/browser)"
  (cd "$browser" && npm install --no-audit --no-fund --no-package-lock --silent)
fi
