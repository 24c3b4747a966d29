#!/usr/bin/env bash
# Generates the locales listed in LIST into OUTDIR with localedef, in parallel,
# once: a locale already generated is kept. Never touches the system's locales.
# Prints the locales that failed and exits 0, so that each test that needs a
# missing locale fails on its own with its name.
# The source column names a locale of the system (de_DE) or, when it holds a
# '/', a locale source file relative to the directory of LIST.
set -u
out=${1:?usage: generate_locales.sh OUTDIR LIST}
list=${2:?usage: generate_locales.sh OUTDIR LIST}
mkdir -p "$out"
listdir=$(cd "$(dirname "$list")" && pwd)

one() {
  local src=$1 charset=$2 dir=$3 out=$4
  [ -f "$out/$dir/.done" ] && return 0
  rm -rf "$out/$dir"
  # -c: the locale sources carry warnings that do not affect the result.
  if localedef -c -i "$src" -f "$charset" "$out/$dir" >"$out/$dir.log" 2>&1 && [ -f "$out/$dir/LC_CTYPE" ]; then
    touch "$out/$dir/.done"
    rm -f "$out/$dir.log"
  else
    echo "could not generate locale $dir ($src $charset): see $out/$dir.log" >&2
  fi
}
export -f one

grep -v '^[[:space:]]*\(#\|$\)' "$list" |
  awk -v out="$out" -v dir="$listdir" '{ src = $1; if (index(src, "/") && substr(src, 1, 1) != "/") src = dir "/" src; print src, $2, $3, out }' |
  xargs -P "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" -n 4 bash -c 'one "$@"' _
exit 0
