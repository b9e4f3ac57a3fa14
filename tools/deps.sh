#!/usr/bin/env bash
# Installs the Debian 12 packages each command needs, when any is missing, build tools included.
# Usage: tools/deps.sh game|test. As root it runs apt-get; otherwise it prints the line to run.
# RT_SKIP_DEPS=1 skips the check (for systems set up by other means).
set -euo pipefail
# The game: build tools, the libraries it links (libcurl is loaded only when a web address is
# fetched, its -dev package brings the library), the font, and Mesa for SDL's offscreen driver.
game_pkgs=(make g++ cmake pkg-config
  libsdl2-dev libbullet-dev librecast-dev libimgui-dev libstb-dev libsqlite3-dev libcurl4-openssl-dev
  libgif-dev libpng-dev libjpeg62-turbo-dev libssl-dev nlohmann-json3-dev
  fonts-wqy-microhei fontconfig libfontconfig-dev libgl1-mesa-dri libegl1 libegl-mesa0)
# The tests on top: GoogleTest, Google Benchmark (bench_prefs), libmcrypt (the cipher's oracle),
# python3 (local HTTP servers), strace (the no-network check) and the validators of the
# installed desktop and metainfo files.
test_pkgs=(libgtest-dev libgmock-dev libbenchmark-dev libmcrypt-dev python3 strace desktop-file-utils appstream)
mode=${1:-game}
case "$mode" in
  game) want=("${game_pkgs[@]}") ;;
  test) want=("${game_pkgs[@]}" "${test_pkgs[@]}") ;;
  *) echo "usage: tools/deps.sh game|test" >&2; exit 2 ;;
esac
if [ "${RT_SKIP_DEPS:-0}" = 1 ]; then
  echo "RT_SKIP_DEPS=1: not checking packages"
  exit 0
fi
if ! command -v dpkg-query >/dev/null || ! command -v apt-get >/dev/null; then
  echo "No dpkg/apt-get here: install the equivalents of these Debian 12 packages by hand," >&2
  echo "then run again with RT_SKIP_DEPS=1:" >&2
  echo "  ${want[*]}" >&2
  exit 1
fi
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
  echo "  apt-get install -y --no-install-recommends ${missing[*]}"
  exit 1
fi
