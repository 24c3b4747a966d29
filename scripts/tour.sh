#!/usr/bin/env bash
# Builds the command-line tool and runs its tour over a few locales (or the
# locales named on the command line), generating only those locales.
#   scripts/tour.sh [-j N] [LOCALE...]
# N compile jobs at once (default: CMAKE_BUILD_PARALLEL_LEVEL, else every core).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/parallel_jobs.sh"
bash "$root/scripts/ensure_packages.sh"
build=$root/build
cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" -j "$jobs" --target halyx-locale

# The rows of the test locale list for the tour's locales; a name the list
# lacks is generated from its own language, country and code set.
names=("$@")
[ ${#names[@]} -gt 0 ] || names=(en_US.UTF-8 de_DE.UTF-8 fr_FR.UTF-8 ru_RU.UTF-8 ja_JP.UTF-8)
list=$build/tour-locales.txt
: >"$list"
for name in "${names[@]}"; do
  base=${name%%[.@]*}
  charset=
  case $name in *.*) charset=${name#*.}; charset=${charset%%@*} ;; esac
  modifier=
  case $name in *@*) modifier=@${name#*@} ;; esac
  normalised=$(printf '%s' "$charset" | tr -cd '[:alnum:]' | tr '[:upper:]' '[:lower:]')
  dir=$base${normalised:+.$normalised}$modifier
  row=$(awk -v dir="$dir" '$3 == dir' "$root/tests/locales.txt" | head -n 1)
  if [ -n "$row" ]; then
    # A source file named in the list is relative to the list's directory.
    printf '%s\n' "$row" | awk -v d="$root/tests" '{ if (index($1, "/") && substr($1, 1, 1) != "/") $1 = d "/" $1; print }' >>"$list"
  elif [ -n "$charset" ]; then
    printf '%s %s %s\n' "$base$modifier" "$charset" "$dir" >>"$list"
  fi
done
bash "$root/scripts/generate_locales.sh" "$build/locales" "$list"
LOCPATH=$build/locales "$build/tools/halyx-locale" tour "$@"
