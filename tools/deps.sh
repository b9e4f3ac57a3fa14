#!/usr/bin/env bash
# Installs the Debian packages the game and its tests need, when any is missing.
# Usage: tools/deps.sh game|test. As root it runs apt-get; otherwise it prints the line to run.
set -euo pipefail
game_pkgs=(cmake g++ pkg-config libsdl2-dev libglew-dev libbullet-dev librecast-dev
  libimgui-dev libsqlite3-dev libcurl4-openssl-dev libgif-dev libpng-dev libstb-dev libssl-dev
  nlohmann-json3-dev fonts-wqy-microhei libgl1-mesa-dri libegl1 libegl-mesa0)
test_pkgs=(libgtest-dev libgmock-dev libbenchmark-dev libmcrypt-dev xvfb xauth mesa-utils python3)
want=("${game_pkgs[@]}")
[ "${1:-game}" = test ] && want+=("${test_pkgs[@]}")
missing=()
for p in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
else
  echo "Missing packages. Run as root:"
  echo "  apt-get install -y ${missing[*]}"
  exit 1
fi
