#!/usr/bin/env bash
# The game as shipped (no configuration file) runs its start-up scene through to the main menu
# without opening a network socket: no connection, no name lookup. Watched with strace.
# Usage: no_network.sh GAME_BINARY CONTENT_DIR
set -uo pipefail
bin=$1 content=$2
command -v strace >/dev/null || { echo "strace missing (Debian package strace)"; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# LeakSanitizer cannot run under ptrace; the rest of the sanitizers stay on.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export XDG_CONFIG_HOME=$tmp/config XDG_DATA_HOME=$tmp/data XDG_STATE_HOME=$tmp/state XDG_CACHE_HOME=$tmp/cache
replies=$(printf '%s\n' '{"cmd":"load","index":0}' '{"cmd":"run","seconds":27}' '{"cmd":"scene"}' '{"cmd":"quit"}' |
  strace -f -qq -e trace=socket,connect -o "$tmp/trace" "$bin" --driver --assets-dir "$content" 2>"$tmp/stderr")
rc=$?
fail=0
[ $rc -eq 0 ] || { echo "FAIL: the game exited with $rc"; tail -5 "$tmp/stderr"; fail=1; }
grep -q '"index":4' <<<"$replies" || { echo "FAIL: the start-up scene did not reach the main menu:"; echo "$replies"; fail=1; }
if grep -E 'AF_INET|AF_INET6|AF_NETLINK' "$tmp/trace"; then
  echo "FAIL: network sockets were opened (above)"
  fail=1
fi
[ $fail -eq 0 ] && echo "ok: start-up to the main menu with $(grep -c . "$tmp/trace") socket calls, none to the network"
exit $fail
