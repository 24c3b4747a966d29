#!/usr/bin/env bash
# Runs the number and currency round trips of the test suite over every UTF-8
# locale the C library can generate (/usr/share/i18n/SUPPORTED), through both
# backends, and prints each problem. The locales are generated into the build
# tree, never into the system's locale set-up.
#   scripts/survey_locales.sh [--numbers|--currency]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build
out=$build/survey-locales
list=$build/survey-locales.txt
cmake -S "$root" -B "$build" -G Ninja -DHALYX_LOCALE_BUILD_TESTS=ON >/dev/null
cmake --build "$build" --target locale_survey >/dev/null
# name (xx_YY or xx_YY@mod) -> source, charset, directory with the normalised code set
awk '$2 == "UTF-8" { n = $1; sub(/\.UTF-8/, "", n); base = n; mod = "";
                     if (index(n, "@")) { base = substr(n, 1, index(n, "@") - 1); mod = substr(n, index(n, "@")) }
                     print n, "UTF-8", base ".utf8" mod }' /usr/share/i18n/SUPPORTED > "$list"
bash "$root/scripts/generate_locales.sh" "$out" "$list"
names=$(awk '{ d = $3; sub(/\.utf8/, ".UTF-8", d); print d }' "$list")
# shellcheck disable=SC2086
LOCPATH=$out "$build/tests/formatting/locale_survey" "$@" $names
