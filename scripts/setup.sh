#!/usr/bin/env bash
# Installs the Debian packages the game needs to build and test, only when some are missing.
set -euo pipefail
packages=(cmake g++ make nlohmann-json3-dev libcurl4-openssl-dev libssl-dev libgtest-dev
          libgmock-dev libbenchmark-dev libcpp-httplib-dev libsqlite3-dev pkg-config)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
