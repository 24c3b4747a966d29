#!/usr/bin/env bash
# Builds the library and runs its demonstration over a few generated locales.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/ensure_packages.sh"
build=$root/build
cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" -j "$(nproc)" --target tour test_locales
LOCPATH=$build/locales "$build/examples/tour" "$@"
