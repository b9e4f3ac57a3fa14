#!/usr/bin/env bash
# cmake --install into a temporary prefix: the installed tree holds the binary, content, desktop
# entry, hicolor icons, metainfo and licences; the validators accept the desktop files; and the
# installed binary, run from /, finds its content and wins mission 1 with the autopilot.
# Usage: install_check.sh CMAKE BUILD_DIR
set -uo pipefail
cmake=$1 build=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/prefix
fail=0
"$cmake" --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1 || { echo "FAIL: install"; cat "$tmp/install.log"; exit 1; }
for f in bin/riot-titan share/riot-titan/content/build.json share/applications/riot-titan.desktop \
         share/metainfo/io.github.riottitan.RiotTitan.metainfo.xml share/doc/riot-titan/LICENSE \
         share/doc/riot-titan/THIRD-PARTY-NOTICES.txt share/icons/hicolor/{64x64,128x128,256x256}/apps/riot-titan.png; do
  [ -s "$prefix/$f" ] || { echo "FAIL: $f not installed"; fail=1; }
done
desktop-file-validate "$prefix/share/applications/riot-titan.desktop" || { echo "FAIL: desktop-file-validate"; fail=1; }
appstreamcli validate --no-net "$prefix/share/metainfo/io.github.riottitan.RiotTitan.metainfo.xml" >"$tmp/as.log" 2>&1 ||
  { echo "FAIL: appstreamcli validate"; cat "$tmp/as.log"; fail=1; }
export XDG_CONFIG_HOME=$tmp/xdg XDG_STATE_HOME=$tmp/xdg XDG_CACHE_HOME=$tmp/xdg
result=$(cd / && env -u RT_CONTENT_DIR "$prefix/bin/riot-titan" --headless --autopilot --mission 1 --data-dir "$tmp/data" 2>"$tmp/stderr" | grep '^autopilot: [a-z]* after')
grep -q '^autopilot: won' <<<"$result" || { echo "FAIL: the installed game did not win mission 1: ${result:-no result}"; tail -5 "$tmp/stderr"; fail=1; }
[ -e "$prefix/bin/riot-titan.log" ] && { echo "FAIL: something was written beside the binary"; fail=1; }
[ $fail -eq 0 ] && echo "ok: installed, validated, and from /: $result"
exit $fail
