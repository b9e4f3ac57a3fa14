#!/usr/bin/env bash
# Configures the game (tests and benches off) once per case with one required dependency
# hidden, and checks that CMake stops and names it. Usage: configure_hidden.sh SOURCE_DIR CMAKE
set -uo pipefail
src=$1 cmake=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail=0

# A pkg-config folder holding every module this system has except $1.
pc_without() {
  local dir=$tmp/pc-$1
  mkdir -p "$dir"
  for d in $(pkg-config --variable pc_path pkg-config | tr : ' '); do
    [ -d "$d" ] && for f in "$d"/*.pc; do [ -e "$f" ] && ln -sf "$f" "$dir/"; done
  done
  rm -f "$dir/$1.pc"
  echo "$dir"
}

# check NAME EXPECTED-TEXT ENV... -- CMAKE-ARGS...
check() {
  local name=$1 expect=$2; shift 2
  local envs=()
  while [ "$1" != -- ]; do envs+=("$1"); shift; done
  shift
  local out
  out=$(env "${envs[@]}" "$cmake" -S "$src" -B "$tmp/b-$name" -DRT_TESTS=OFF -DRT_BENCH=OFF "$@" 2>&1)
  local rc=$?
  if [ $rc -eq 0 ]; then
    echo "FAIL $name: configure succeeded with it hidden"; fail=1
  elif ! grep -q -- "$expect" <<<"$out"; then
    echo "FAIL $name: the error does not name '$expect':"; echo "$out" | tail -20; fail=1
  else
    echo "ok   $name: $(grep -m1 -- "$expect" <<<"$out" | sed 's/^ *//')"
  fi
}

check curl CURL X=1 -- -DCMAKE_DISABLE_FIND_PACKAGE_CURL=ON
check bullet "bullet not found" PKG_CONFIG_LIBDIR="$(pc_without bullet)" PKG_CONFIG_PATH= -- 
check imgui "imgui not found" PKG_CONFIG_LIBDIR="$(pc_without imgui)" PKG_CONFIG_PATH= --
printf '<?xml version="1.0"?>\n<fontconfig></fontconfig>\n' >"$tmp/fonts.conf"
check font "font WenQuanYi Micro Hei not found" FONTCONFIG_FILE="$tmp/fonts.conf" --
exit $fail
