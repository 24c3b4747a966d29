#!/usr/bin/env bash
# Builds the library and its command-line tool, and runs the tool's tour over
# a few generated locales (or the locales named on the command line).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/ensure_packages.sh"
build=$root/build
cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" -j "$(nproc)" --target halyx-locale test_locales
LOCPATH=$build/locales "$build/tools/halyx-locale" tour "$@"
